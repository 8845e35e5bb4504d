#pragma once
// libopusenc's functions, loaded on first use (LoadedLibrary.h).

#include <opusenc.h>

struct TOpusencLibrary {
    decltype(&::ope_comments_create) CommentsCreate;
    decltype(&::ope_comments_destroy) CommentsDestroy;
    decltype(&::ope_encoder_create_callbacks) EncoderCreateCallbacks;
    decltype(&::ope_encoder_ctl) EncoderCtl;
    decltype(&::ope_encoder_write) EncoderWrite;
    decltype(&::ope_encoder_drain) EncoderDrain;
    decltype(&::ope_encoder_destroy) EncoderDestroy;
    decltype(&::ope_strerror) StrError;
};

// Throws TBankError when the library cannot be loaded.
const TOpusencLibrary& Opusenc();

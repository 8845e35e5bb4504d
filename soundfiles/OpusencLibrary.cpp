#include "soundfiles/OpusencLibrary.h"

#include "soundfiles/LoadedLibrary.h"

namespace {

TOpusencLibrary Load()
{
    const TLoadedLibrary library(SOUNDBANK_OPUSENC_LIBRARY);
    TOpusencLibrary f{};
    SOUNDBANK_RESOLVE(library, f, CommentsCreate, ope_comments_create);
    SOUNDBANK_RESOLVE(library, f, CommentsDestroy, ope_comments_destroy);
    SOUNDBANK_RESOLVE(library, f, EncoderCreateCallbacks, ope_encoder_create_callbacks);
    SOUNDBANK_RESOLVE(library, f, EncoderCtl, ope_encoder_ctl);
    SOUNDBANK_RESOLVE(library, f, EncoderWrite, ope_encoder_write);
    SOUNDBANK_RESOLVE(library, f, EncoderDrain, ope_encoder_drain);
    SOUNDBANK_RESOLVE(library, f, EncoderDestroy, ope_encoder_destroy);
    SOUNDBANK_RESOLVE(library, f, StrError, ope_strerror);
    return f;
}

}  // namespace

const TOpusencLibrary& Opusenc()
{
    // A failed load throws out of the initialisation, which is tried again on the next call.
    static const TOpusencLibrary library = Load();
    return library;
}

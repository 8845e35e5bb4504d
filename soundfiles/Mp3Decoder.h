#pragma once
// MP3 decoded through libmpg123 itself rather than through libsndfile, which
// leaves three things out:
// - quiet: libmpg123 prints what it finds wrong on the process's stderr
//   unless told not to, and nothing from a library belongs on the user's
//   terminal or behind the window;
// - the decoder's delay: a file without a LAME tag (lame -t, or lame's own
//   output below 32 kHz) carries no gapless information, and libmpg123 then
//   keeps the 529 samples its synthesis filter puts in front; they are
//   dropped, as lame --decode drops them;
// - damage: the LAME tag's CRC of the music is checked (LameTag.h).

#include <cstdint>
#include <memory>
#include <string>

#include "bank/FileSteps.h"

class TMp3Decoder {
public:
    // Opens the file at `path` for reading. Fails with a TWaveError "Damaged
    // sound file: ..." when libmpg123 finds no MP3 stream in it, with TIoError
    // 100 when its LAME tag says it is longer than it is, and "Damaged sound
    // file: ..." when the music fails the tag's CRC.
    static TMp3Decoder Open(const std::string& path);

    TMp3Decoder(TMp3Decoder&&) noexcept;
    TMp3Decoder& operator=(TMp3Decoder&&) noexcept;
    ~TMp3Decoder();

    int32_t SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

    // Up to `frames` frames of interleaved samples from −1 to 1; 0 at the end.
    // A stream libmpg123 cannot go on with fails as "Damaged sound file".
    int64_t Read(double* out, int64_t frames);

private:
    struct THandle;
    TMp3Decoder() = default;

    std::unique_ptr<THandle> handle_;
    std::string path_;
    int32_t rate_ = 0;
    int channels_ = 0;
    int64_t delayToDrop_ = 0;  // frames still to drop from the front
};

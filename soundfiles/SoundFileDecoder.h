#pragma once
// Sound files that the WAV reader does not take, read through libsndfile:
// FLAC, Ogg Vorbis, Opus, AIFF, CAF, W64, RF64, WAV with µ-law, A-law,
// ADPCM or GSM audio, and whatever else libsndfile knows; and MP3, which is
// read through libmpg123 itself (Mp3Decoder.h).
// The format is found from the file's bytes, never from its name.
//
// The audio becomes 16-bit mono by the WAV reader's own rules: integer
// sources are read as 32-bit integers, floating and lossy ones as doubles,
// and then converted exactly as a WAV of that layout would be.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bank/FileSteps.h"
#include "bank/WaveError.h"
#include "soundfiles/Mp3Decoder.h"
#include "soundfiles/WaveFormat.h"

// False in a build that reads WAV files only (WaveOnlyBuild.h), whose Open refuses every file.
bool ReadsOtherSoundFiles();

// libsndfile's refusal of a file in no format it reads.
class TUnsupportedSoundFile : public TWaveError {
public:
    using TWaveError::TWaveError;
};

class TSoundFileDecoder {
public:
    // A TUnsupportedSoundFile "Unsupported sound file: <libsndfile's reason>",
    // with the path, when the file is in no format libsndfile reads.
    static TSoundFileDecoder Open(const std::string& path);

    TSoundFileDecoder(TSoundFileDecoder&&) noexcept;
    TSoundFileDecoder& operator=(TSoundFileDecoder&&) noexcept;
    ~TSoundFileDecoder();

    int32_t SampleRate() const { return rate_; }

    // Decodes the whole file to 16-bit mono at out's position, in blocks of
    // bounded size, and returns the bytes written. A WAV file's fact chunk,
    // when it has one, says how many frames the sound has: the decoder's
    // filling of the last block after them is left out. A file that ends before
    // its header says (or never says where it ends) fails with TIoError 100,
    // one whose data is damaged with a TWaveError "Damaged sound file: ...",
    // one that gives more than `maxBytes` with a TBankError. `progress`, when
    // given, is told after each block the frames decoded so far and the
    // frames the file says it holds (0 when it does not say); it may throw
    // to stop.
    int64_t DecodeTo(TFile& out, int64_t maxBytes,
                     const std::function<void(int64_t frames, int64_t ofFrames)>& progress = {});

private:
    struct THandle;
    TSoundFileDecoder() = default;

    TFile file_;
    std::string path_;
    std::unique_ptr<THandle> handle_;
    int32_t rate_ = 0;
    std::optional<int64_t> factFrames_;  // a compressed WAV's own frame count
    std::unique_ptr<TMp3Decoder> mp3_;   // MP3 is decoded by libmpg123 itself
};

// The failure of audio that would outgrow a bank, whatever its container.
inline TBankError SoundTooLong()
{
    return TBankError({.Kind = TMessageKind::SoundTooLong, .Numbers = {kMaxWaveAudioGiB}});
}

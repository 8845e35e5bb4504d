#pragma once
// Any sound file opened as a source of 16-bit mono PCM for the bank.
//
// A WAV file that our own reader takes (PCM or float, see WaveSource.h) is
// read by it, and passed on or converted as it is copied. Any other file is
// decoded through libsndfile (SoundFileDecoder.h), and a file whose rate is
// to change is resampled (Resampler.h); both are done in full by Open(),
// into a scratch file beside the bank, so that a file that fails half-way
// fails before the bank is touched. Memory stays bounded either way.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bank/FileSteps.h"
#include "soundfiles/WaveSource.h"

// Keep the rate the file has.
inline constexpr int32_t kKeepFileRate = 0;

class TSoundSource {
public:
    // Progress of the decoding and rate conversion Open does, told only when
    // it does either: parts done of a whole; it may throw to stop (the
    // scratch file goes, nothing else was touched).
    using TPrepareProgress = std::function<void(int64_t done, int64_t total)>;

    // Opens and checks the sound file at `path` for the bank whose data file
    // is `dataPath`, converting it to `rate` Hz unless that is kKeepFileRate.
    // With `scratch` (a scratch file beside the bank, made here when first
    // needed, which outlives the source), decoded or converted audio goes at its end, and a WAV file
    // read as it is copied is closed until then (TWaveSource::Park): however
    // many sources a command prepares, they hold no file open.
    static TSoundSource Open(const std::string& path, const std::string& dataPath, int32_t rate = kKeepFileRate,
                             const TPrepareProgress& progress = {}, TFile* scratch = nullptr);

    // The rate of the sound file at `path`, read from its header.
    static int32_t RateOf(const std::string& path);

    int32_t SampleRate() const { return rate_; }
    // Bytes of 16-bit mono audio that CopyTo writes.
    int64_t Size() const { return size_; }

    // Writes Size() bytes of 16-bit mono little-endian PCM at out's position.
    void CopyTo(TFile& out, const TProgressFn& progress = {});
    void Close();

private:
    std::optional<TWaveSource> wave_;  // read by our WAV reader as it is copied
    TFile decoded_;                    // otherwise: the audio, ready in a scratch file
    TFile* shared_ = nullptr;          // or ready in the shared scratch file, from sharedAt_
    int64_t sharedAt_ = 0;
    int32_t rate_ = 0;
    int64_t size_ = 0;
};

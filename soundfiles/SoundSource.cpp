#include "soundfiles/SoundSource.h"

#include <algorithm>

#include "soundfiles/Resampler.h"
#include "soundfiles/ScratchFile.h"
#include "soundfiles/SoundFileDecoder.h"

namespace {

// The decoder for a file our WAV reader turned down. A RIFF/WAVE file whose
// encoding libsndfile does not know either is refused for our reader's
// reason ("16-bit float"), which says more than libsndfile's.
TSoundFileDecoder OpenDecoder(const std::string& path, const TUnsupportedWave& waveRefusal)
{
    try {
        return TSoundFileDecoder::Open(path);
    } catch (const TUnsupportedSoundFile&) {
        // With no RIFF/WAVE file at hand the WAV reader has no useful reason to give, so the
        // decoder's own exception goes on unchanged.
        if (dynamic_cast<const TNotAWave*>(&waveRefusal))
            throw;
        throw waveRefusal;
    }
}

}  // namespace

TSoundSource TSoundSource::Open(const std::string& path, const std::string& dataPath, int32_t rate,
                                const TPrepareProgress& progress, TFile* scratch)
{
    TSoundSource source;
    std::optional<TSoundFileDecoder> decoder;
    try {
        source.wave_ = TWaveSource::Open(path);
        source.rate_ = source.wave_->SampleRate();
        source.size_ = source.wave_->Size();
    } catch (const TUnsupportedWave& refusal) {
        decoder = OpenDecoder(path, refusal);
        source.rate_ = decoder->SampleRate();
    }
    const bool resample = rate != kKeepFileRate && rate != source.rate_;
    if (!decoder && !resample) {
        if (scratch)
            source.wave_->Park();
        return source;
    }

    // One progress in parts of kParts: the decoding (or copy) first, then the
    // conversion, each its share.
    constexpr int64_t kParts = 1'000'000;
    const int64_t firstShare = resample ? kParts / 2 : kParts;
    const auto report = [&](int64_t base, int64_t share, int64_t done, int64_t total) {
        if (progress && total > 0)
            progress(base + share * std::min(done, total) / total, kParts);
    };
    if (progress)
        progress(0, kParts);
    // Where the audio ready to copy goes: the shared scratch file at its end, or a scratch file of its own.
    TFile own;
    const auto output = [&]() -> TFile& {
        if (!scratch) {
            own = CreateScratchBeside(dataPath);
            return own;
        }
        if (!scratch->IsOpen())
            *scratch = CreateScratchBeside(dataPath);
        source.shared_ = scratch;
        source.sharedAt_ = scratch->Size();
        scratch->Seek(source.sharedAt_);
        return *scratch;
    };
    TFile decoded;  // the audio at the file's own rate, before it is converted
    TFile& decodeInto = resample ? (decoded = CreateScratchBeside(dataPath)) : output();
    if (decoder) {
        std::function<void(int64_t, int64_t)> decoding;
        if (progress)
            decoding = [&](int64_t frames, int64_t ofFrames) { report(0, firstShare, frames, ofFrames); };
        source.size_ = decoder->DecodeTo(decodeInto, kMaxWaveAudioSize, decoding);
    } else {
        const int64_t size = source.wave_->Size();
        source.wave_->CopyTo(decodeInto, [&](int64_t done) { report(0, firstShare, done, size); });
        source.wave_.reset();
    }
    if (resample) {
        TFile& resampled = output();
        const int64_t size = source.size_;
        source.size_ = ResampleMono16(decoded, 0, source.size_, source.rate_, rate, resampled, kMaxWaveAudioSize,
                                      [&](int64_t done) { report(firstShare, kParts - firstShare, done, size); });
        source.rate_ = rate;
    }
    if (!source.shared_)
        source.decoded_ = std::move(own);
    return source;
}

// Tries the readers in the same order as Open, so both take the rate from the same one, but
// decodes no audio.
int32_t TSoundSource::RateOf(const std::string& path)
{
    try {
        return TWaveSource::Open(path).SampleRate();
    } catch (const TUnsupportedWave& refusal) {
        return OpenDecoder(path, refusal).SampleRate();
    }
}

void TSoundSource::CopyTo(TFile& out, const TProgressFn& progress)
{
    if (wave_)
        wave_->CopyTo(out, progress);
    else if (shared_)
        CopyBytes(*shared_, sharedAt_, out, size_, progress);
    else
        CopyBytes(decoded_, 0, out, size_, progress);
}

void TSoundSource::Close()
{
    if (wave_)
        wave_->Close();
    if (decoded_.IsOpen())
        decoded_.Close();
}

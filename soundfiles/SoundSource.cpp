#include "soundfiles/SoundSource.h"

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
        if (dynamic_cast<const TNotAWave*>(&waveRefusal))
            throw;
        throw waveRefusal;
    }
}

}  // namespace

TSoundSource TSoundSource::Open(const std::string& path, const std::string& dataPath, int32_t rate)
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
    if (!decoder && !resample)
        return source;

    TFile decoded = CreateScratchBeside(dataPath);
    if (decoder) {
        source.size_ = decoder->DecodeTo(decoded, kMaxWaveAudioSize);
    } else {
        source.wave_->CopyTo(decoded);
        source.wave_.reset();
    }
    if (resample) {
        TFile resampled = CreateScratchBeside(dataPath);
        source.size_ = ResampleMono16(decoded, 0, source.size_, source.rate_, rate, resampled, kMaxWaveAudioSize);
        decoded = std::move(resampled);
        source.rate_ = rate;
    }
    source.decoded_ = std::move(decoded);
    return source;
}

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

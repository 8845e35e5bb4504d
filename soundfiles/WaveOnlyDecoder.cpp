// The decoder of a build that reads WAV files only (WaveOnlyBuild.h): every
// file our WAV reader turned down is refused, MP3 included.

#include "soundfiles/SoundFileDecoder.h"
#include "soundfiles/WaveOnlyBuild.h"

struct TSoundFileDecoder::THandle {};
struct TMp3Decoder::THandle {};

TMp3Decoder TMp3Decoder::Open(const std::string& path)
{
    throw TUnsupportedSoundFile(WaveOnlyMessage(), path);
}

TMp3Decoder::TMp3Decoder(TMp3Decoder&&) noexcept = default;
TMp3Decoder& TMp3Decoder::operator=(TMp3Decoder&&) noexcept = default;
TMp3Decoder::~TMp3Decoder() = default;

int64_t TMp3Decoder::Read(double*, int64_t)
{
    return 0;
}

TSoundFileDecoder TSoundFileDecoder::Open(const std::string& path)
{
    throw TUnsupportedSoundFile(WaveOnlyMessage(), path);
}

TSoundFileDecoder::TSoundFileDecoder(TSoundFileDecoder&&) noexcept = default;
TSoundFileDecoder& TSoundFileDecoder::operator=(TSoundFileDecoder&&) noexcept = default;
TSoundFileDecoder::~TSoundFileDecoder() = default;

int64_t TSoundFileDecoder::DecodeTo(TFile&, int64_t, const std::function<void(int64_t, int64_t)>&)
{
    return 0;
}

bool ReadsOtherSoundFiles()
{
    return false;
}

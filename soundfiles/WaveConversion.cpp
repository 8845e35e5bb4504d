/*
 * Turns blocks of WAV frames into 16-bit mono samples. ConvertToMono16 picks the sample layout,
 * and Mix runs that layout's Decode on each channel value, averages the frame and stores it.
 * Nothing is kept between calls, so audio may be converted in blocks of whole frames. Samples are
 * read as little-endian, so big-endian audio has to pass through SwapSamplesToLittleEndian first.
 */
#include "soundfiles/WaveConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bank/LittleEndian.h"

namespace {

// One decoder per sample layout; the loops below are instantiated for each,
// so the format is chosen once per block rather than once per sample.

struct TUnsigned8 {
    static constexpr int Bytes = 1;
    // Silence is 128 in 8-bit WAV: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    static int32_t Decode(const uint8_t* p) { return (int32_t(p[0]) - 128) * 256; }
};

struct TSigned16 {
    static constexpr int Bytes = 2;
    static int32_t Decode(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }
};

// The top 16 bits of a little-endian integer are its last two bytes, which is
// what an arithmetic shift of the sign-extended value would leave.
template <int ContainerBytes>
struct TSignedTop16 {
    static constexpr int Bytes = ContainerBytes;
    // The lower bytes are dropped without rounding: the 24-bit bytes 56 34 12 give 0x1234.
    static int32_t Decode(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p + ContainerBytes - 2)); }
};

int32_t FloatTo16(double v)
{
    // clamp lets NaN through, and converting NaN to an integer is undefined, so it must be caught
    // first.
    if (std::isnan(v))
        return 0;
    // Full scale is symmetric: -1.0 gives -32767, so no float yields -32768. In the default
    // rounding mode 0.5 gives 16383.5, which goes to the even 16384.
    return static_cast<int32_t>(std::nearbyint(std::clamp(v, -1.0, 1.0) * 32767.0));
}

struct TFloat32 {
    static constexpr int Bytes = 4;
    static int32_t Decode(const uint8_t* p)
    {
        const uint32_t bits = GetLE32(p);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return FloatTo16(v);
    }
};

struct TFloat64 {
    static constexpr int Bytes = 8;
    static int32_t Decode(const uint8_t* p)
    {
        const uint64_t bits = GetLE64(p);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return FloatTo16(v);
    }
};

void Put(uint8_t* out, int64_t index, int32_t sample)
{
    PutLE16(out + 2 * index, static_cast<uint16_t>(sample));
}

template <typename Sample>
void Mix(const uint8_t* in, int64_t frames, unsigned channels, uint8_t* out)
{
    constexpr int B = Sample::Bytes;
    if (channels == 1) {
        for (int64_t i = 0; i < frames; ++i)
            Put(out, i, Sample::Decode(in + i * B));
    } else if (channels == 2) {
        for (int64_t i = 0; i < frames; ++i) {
            const uint8_t* frame = in + i * 2 * B;
            // Two 16-bit values cannot overflow the 32-bit sum. Division truncates toward zero, so
            // -3 and 0 give -1, where a shift would give -2.
            Put(out, i, (Sample::Decode(frame) + Sample::Decode(frame + B)) / 2);
        }
    } else {
        const int64_t frameBytes = int64_t(channels) * B;
        for (int64_t i = 0; i < frames; ++i) {
            const uint8_t* frame = in + i * frameBytes;
            int64_t sum = 0;  // up to 65535 channels of 16 bits
            for (unsigned c = 0; c < channels; ++c)
                sum += Sample::Decode(frame + c * B);
            // The mean of 16-bit values fits in 16 bits again, so nothing needs clamping.
            // ParseFormatChunk refuses a channel count of 0, which would divide by zero here.
            Put(out, i, static_cast<int32_t>(sum / int64_t(channels)));
        }
    }
}

}  // namespace

void ConvertToMono16(const TWaveFormat& format, const uint8_t* frames, int64_t frameCount, uint8_t* out)
{
    const unsigned channels = format.Channels;
    if (format.FormatTag == kWaveFormatFloat) {
        // Anything but 32 is taken as 64, because CheckBits lets no other float width through.
        if (format.BitsPerSample == 32)
            Mix<TFloat32>(frames, frameCount, channels, out);
        else
            Mix<TFloat64>(frames, frameCount, channels, out);
        return;
    }
    // The width is the container's, already rounded up by CheckBits: 20-bit audio comes here as
    // 24. That leaves only 64 for the default.
    switch (format.BitsPerSample) {
    case 8: Mix<TUnsigned8>(frames, frameCount, channels, out); break;
    case 16: Mix<TSigned16>(frames, frameCount, channels, out); break;
    case 24: Mix<TSignedTop16<3>>(frames, frameCount, channels, out); break;
    case 32: Mix<TSignedTop16<4>>(frames, frameCount, channels, out); break;
    case 40: Mix<TSignedTop16<5>>(frames, frameCount, channels, out); break;
    case 48: Mix<TSignedTop16<6>>(frames, frameCount, channels, out); break;
    case 56: Mix<TSignedTop16<7>>(frames, frameCount, channels, out); break;
    default: Mix<TSignedTop16<8>>(frames, frameCount, channels, out); break;
    }
}

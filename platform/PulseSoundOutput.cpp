#include "PulseSoundOutput.h"

#include <algorithm>
#include <cstddef>

#include <pulse/sample.h>
#include <pulse/simple.h>

#include "LittleEndian.h"
#include "WaveHeader.h"

namespace {

constexpr std::size_t kSampleRateOffset = 24;
constexpr std::size_t kDataSizeOffset = 40;

// Without an explicit target the stream asks for about 2 s of buffering, and
// the sound then starts a second or two late.
constexpr pa_usec_t kTargetLatency = 50'000;

constexpr char kApplicationName[] = "Talvo Sound Editor";
constexpr char kStreamName[] = "Sample";

int32_t ReadInt32(const std::vector<uint8_t>& image, std::size_t offset)
{
    return static_cast<int32_t>(GetLE32(&image[offset]));
}

}  // namespace

void TPulseSoundOutput::PlayWaveImage(const std::vector<uint8_t>& image) noexcept
{
    if (image.size() < kWaveHeaderSize)
        return;
    const int32_t rate = ReadInt32(image, kSampleRateOffset);
    if (rate <= 0 || static_cast<uint32_t>(rate) > PA_RATE_MAX)
        return;
    const int32_t declaredSize = ReadInt32(image, kDataSizeOffset);
    if (declaredSize <= 0)
        return;

    // The header may promise more audio than the image holds; the server
    // takes whole 16-bit frames only.
    std::size_t length = std::min(static_cast<std::size_t>(declaredSize), image.size() - kWaveHeaderSize);
    length -= length % 2;
    if (length == 0)
        return;

    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(rate), 1};
    pa_buffer_attr buffering;
    buffering.maxlength = static_cast<uint32_t>(-1);
    buffering.tlength = static_cast<uint32_t>(std::max(pa_usec_to_bytes(kTargetLatency, &format), pa_frame_size(&format)));
    buffering.prebuf = static_cast<uint32_t>(-1);
    buffering.minreq = static_cast<uint32_t>(-1);
    buffering.fragsize = static_cast<uint32_t>(-1);

    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, kApplicationName, PA_STREAM_PLAYBACK, nullptr, kStreamName, &format,
                                      nullptr, &buffering, &error);
    if (!stream)
        return;
    if (pa_simple_write(stream, image.data() + kWaveHeaderSize, length, &error) == 0)
        pa_simple_drain(stream, &error);
    pa_simple_free(stream);
}

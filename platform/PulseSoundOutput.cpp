#include "platform/PulseSoundOutput.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/simple.h>

#include "operations/SoundOutputError.h"

namespace {

// Without an explicit target the stream asks for about 2 s of buffering, and
// the sound then starts a second or two late. 200 ms rides out a busy machine
// without a gap; it delays neither the start (the buffer fills at once) nor a
// stop (which flushes it).
constexpr pa_usec_t kTargetLatency = 200'000;
// Each write waits for room in the server's buffer; small writes let a stop
// request be seen within this long.
constexpr pa_usec_t kWriteSpan = 10'000;
// Read from the data file in blocks of this size, whatever the sample's length.
constexpr std::size_t kReadBlock = 64 * 1024;

constexpr char kApplicationName[] = "Talvo Sound Editor";
constexpr char kStreamName[] = "Sample";

struct TPulseCloser {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using TPulseStream = std::unique_ptr<pa_simple, TPulseCloser>;

[[noreturn]] void FailWith(int error)
{
    throw TSoundOutputError(pa_strerror(error));
}

TPulseStream Connect(const pa_sample_spec& format)
{
    pa_buffer_attr buffering;
    buffering.maxlength = static_cast<uint32_t>(-1);
    buffering.tlength = static_cast<uint32_t>(
        std::max(pa_usec_to_bytes(kTargetLatency, &format), pa_frame_size(&format)));
    buffering.prebuf = static_cast<uint32_t>(-1);
    buffering.minreq = static_cast<uint32_t>(-1);
    buffering.fragsize = static_cast<uint32_t>(-1);

    int error = 0;
    TPulseStream stream(pa_simple_new(nullptr, kApplicationName, PA_STREAM_PLAYBACK, nullptr, kStreamName, &format,
                                      nullptr, &buffering, &error));
    if (!stream)
        FailWith(error);
    return stream;
}

// Bytes written that the server has not yet played, as far as it knows.
int64_t QueuedBytes(pa_simple* stream, const pa_sample_spec& format)
{
    int error = 0;
    const pa_usec_t latency = pa_simple_get_latency(stream, &error);
    if (latency == static_cast<pa_usec_t>(-1))
        return 0;
    return static_cast<int64_t>(pa_usec_to_bytes(latency, &format));
}

}  // namespace

void TPulseSoundOutput::Play(ISampleStream& sample, TPlaybackControl& control)
{
    const int64_t size = sample.Size() - sample.Size() % 2;  // the server takes whole 16-bit frames only
    if (size <= 0 || control.StopRequested())
        return;
    const int32_t rate = sample.SampleRate();
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(std::max(rate, 0)), 1};
    if (rate <= 0 || !pa_sample_spec_valid(&format))
        throw TSoundOutputError("the audio server cannot play at " + std::to_string(rate) + " Hz");

    TPulseStream stream = Connect(format);
    const std::size_t span = std::max(pa_usec_to_bytes(kWriteSpan, &format), pa_frame_size(&format));
    std::vector<uint8_t> block(kReadBlock - kReadBlock % span);
    int64_t written = 0;
    int error = 0;
    while (written < size && !control.StopRequested()) {
        const std::size_t got = sample.Read(block.data(), static_cast<std::size_t>(std::min<int64_t>(
                                                              static_cast<int64_t>(block.size()), size - written)));
        if (got == 0)
            break;
        for (std::size_t done = 0; done < got && !control.StopRequested();) {
            const std::size_t piece = std::min(span, got - done);
            if (pa_simple_write(stream.get(), block.data() + done, piece, &error) != 0)
                FailWith(error);
            done += piece;
            written += static_cast<int64_t>(piece);
            control.ReportPlayed(std::max<int64_t>(written - QueuedBytes(stream.get(), format), 0));
        }
    }
    if (control.StopRequested()) {
        pa_simple_flush(stream.get(), &error);  // drop what is queued rather than play it out
        return;
    }
    if (pa_simple_drain(stream.get(), &error) != 0)
        FailWith(error);
    control.ReportPlayed(written);
}

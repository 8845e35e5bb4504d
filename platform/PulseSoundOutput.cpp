#include "platform/PulseSoundOutput.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "operations/SoundOutputError.h"
#include "platform/PulseLibrary.h"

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
    void operator()(pa_simple* stream) const { PulseLibrary().SimpleFree(stream); }
};
using TPulseStream = std::unique_ptr<pa_simple, TPulseCloser>;

[[noreturn]] void FailWith(int error)
{
    throw TSoundOutputError(PulseLibrary().StrError(error));
}

TPulseStream Connect(const pa_sample_spec& format)
{
    const TPulseLibrary& pulse = PulseLibrary();
    pa_buffer_attr buffering;
    buffering.maxlength = static_cast<uint32_t>(-1);
    buffering.tlength = static_cast<uint32_t>(
        std::max(pulse.UsecToBytes(kTargetLatency, &format), pulse.FrameSize(&format)));
    buffering.prebuf = static_cast<uint32_t>(-1);
    buffering.minreq = static_cast<uint32_t>(-1);
    buffering.fragsize = static_cast<uint32_t>(-1);

    int error = 0;
    TPulseStream stream(pulse.SimpleNew(nullptr, kApplicationName, PA_STREAM_PLAYBACK, nullptr, kStreamName, &format,
                                      nullptr, &buffering, &error));
    if (!stream)
        FailWith(error);
    return stream;
}

// Bytes written that the server has not yet played, as far as it knows.
int64_t QueuedBytes(pa_simple* stream, const pa_sample_spec& format)
{
    const TPulseLibrary& pulse = PulseLibrary();
    int error = 0;
    const pa_usec_t latency = pulse.SimpleGetLatency(stream, &error);
    if (latency == static_cast<pa_usec_t>(-1))
        return 0;
    return static_cast<int64_t>(pulse.UsecToBytes(latency, &format));
}

}  // namespace

void TPulseSoundOutput::Play(ISampleStream& sample, TPlaybackControl& control)
{
    const int64_t size = sample.Size() - sample.Size() % 2;  // the server takes whole 16-bit frames only
    if (size <= 0 || control.StopRequested())
        return;
    const int32_t rate = sample.SampleRate();
    const TPulseLibrary& pulse = PulseLibrary();
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(std::max(rate, 0)), 1};
    if (rate <= 0 || !pulse.SampleSpecValid(&format))
        throw TSoundOutputError({.Kind = TMessageKind::AudioServerRefusesRate, .Numbers = {rate}});

    TPulseStream stream = Connect(format);
    const std::size_t span = std::max(pulse.UsecToBytes(kWriteSpan, &format), pulse.FrameSize(&format));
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
            if (pulse.SimpleWrite(stream.get(), block.data() + done, piece, &error) != 0)
                FailWith(error);
            done += piece;
            written += static_cast<int64_t>(piece);
            control.ReportPlayed(std::max<int64_t>(written - QueuedBytes(stream.get(), format), 0));
        }
    }
    if (control.StopRequested()) {
        pulse.SimpleFlush(stream.get(), &error);  // drop what is queued rather than play it out
        return;
    }
    if (pulse.SimpleDrain(stream.get(), &error) != 0)
        FailWith(error);
    control.ReportPlayed(written);
}

#include "platform/WaveOutSoundOutput.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "operations/SoundOutputError.h"

namespace {

// Each buffer holds this long of sound: small enough that a stop is heard at
// once, and enough of them queued to ride out a busy machine.
constexpr int kBufferMs = 50;
constexpr std::size_t kBuffers = 4;

std::string ReasonOf(MMRESULT result)
{
    std::array<char, MAXERRORLENGTH> text{};
    if (::waveOutGetErrorTextA(result, text.data(), static_cast<UINT>(text.size())) != MMSYSERR_NOERROR)
        return "the sound device refused (" + std::to_string(result) + ")";
    return text.data();
}

[[noreturn]] void FailWith(MMRESULT result)
{
    if (result == MMSYSERR_BADDEVICEID || result == MMSYSERR_NODRIVER)
        throw TSoundOutputError({.Kind = TMessageKind::NoSoundDeviceBecause, .Reason = ReasonOf(result)});
    throw TSoundOutputError(ReasonOf(result));
}

// The open device, reset and closed on every way out.
class TWaveOut {
public:
    TWaveOut(int32_t rate, HANDLE done)
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = static_cast<DWORD>(rate);
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        if (::waveOutGetNumDevs() == 0)
            throw TSoundOutputError({.Kind = TMessageKind::NoSoundDevice});
        const MMRESULT result = ::waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                                              CALLBACK_EVENT);
        if (result != MMSYSERR_NOERROR)
            FailWith(result);
    }
    ~TWaveOut()
    {
        ::waveOutReset(device_);
        for (WAVEHDR& header : headers_)
            if (header.dwFlags & WHDR_PREPARED)
                ::waveOutUnprepareHeader(device_, &header, sizeof header);
        ::waveOutClose(device_);
    }
    TWaveOut(const TWaveOut&) = delete;
    TWaveOut& operator=(const TWaveOut&) = delete;

    HWAVEOUT Device() const { return device_; }
    std::array<WAVEHDR, kBuffers>& Headers() { return headers_; }

    int64_t PlayedBytes() const
    {
        MMTIME time{};
        time.wType = TIME_BYTES;
        if (::waveOutGetPosition(device_, &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_BYTES)
            return 0;
        return time.u.cb;
    }

private:
    HWAVEOUT device_ = nullptr;
    std::array<WAVEHDR, kBuffers> headers_{};
};

}  // namespace

void TWaveOutSoundOutput::Play(ISampleStream& sample, TPlaybackControl& control)
{
    const int64_t size = sample.Size() - sample.Size() % 2;  // whole 16-bit frames only
    if (size <= 0 || control.StopRequested())
        return;
    const int32_t rate = sample.SampleRate();
    if (rate <= 0)
        throw TSoundOutputError({.Kind = TMessageKind::SoundDeviceRefusesRate, .Numbers = {rate}});

    const HANDLE done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done)
        throw TSoundOutputError({.Kind = TMessageKind::NoEventToWaitOn});
    struct TEventCloser {
        HANDLE Event;
        ~TEventCloser() { ::CloseHandle(Event); }
    } closer{done};

    TWaveOut out(rate, done);
    // Whole frames, at least one.
    const auto bufferBytes =
        static_cast<std::size_t>(std::max<int64_t>(int64_t{rate} * 2 * kBufferMs / 1000, 2)) & ~std::size_t{1};
    std::vector<std::vector<char>> blocks(kBuffers, std::vector<char>(bufferBytes));
    int64_t queued = 0;
    bool ended = false;
    while (!control.StopRequested()) {
        bool anyPlaying = false;
        for (std::size_t k = 0; k < kBuffers; ++k) {
            WAVEHDR& header = out.Headers()[k];
            const bool free = !(header.dwFlags & WHDR_PREPARED) || (header.dwFlags & WHDR_DONE);
            if (!free) {
                anyPlaying = true;
                continue;
            }
            if (header.dwFlags & WHDR_PREPARED)
                ::waveOutUnprepareHeader(out.Device(), &header, sizeof header);
            if (ended || queued >= size)
                continue;
            const auto want =
                static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(bufferBytes), size - queued));
            const std::size_t got = sample.Read(reinterpret_cast<uint8_t*>(blocks[k].data()), want);
            if (got < 2) {
                ended = true;
                continue;
            }
            header = WAVEHDR{};
            header.lpData = blocks[k].data();
            header.dwBufferLength = static_cast<DWORD>(got - got % 2);
            MMRESULT result = ::waveOutPrepareHeader(out.Device(), &header, sizeof header);
            if (result == MMSYSERR_NOERROR)
                result = ::waveOutWrite(out.Device(), &header, sizeof header);
            if (result != MMSYSERR_NOERROR)
                FailWith(result);
            queued += header.dwBufferLength;
            anyPlaying = true;
        }
        control.ReportPlayed(std::min(out.PlayedBytes(), queued));
        if (!anyPlaying)
            break;
        ::WaitForSingleObject(done, kBufferMs);
    }
    if (control.StopRequested())
        return;  // the device is reset as it closes: what it held is dropped
    control.ReportPlayed(queued);
}

// Playback figures, run by bench/playback.sh under tools/with-pulseaudio.sh.
//
//   playback_bench latency [ROUNDS]
//       plays a tone ROUNDS times (default 20) through TPulseSoundOutput and
//       stops it after 300 ms, while a low-latency recorder listens to
//       "nullsink.monitor"; prints medians of: Play to the first block
//       accepted by the server, Play to sound at the monitor, Stop to the
//       Play call's return, Stop to silence at the monitor
//   playback_bench peak MS PROGRAM [ARG...]
//       runs PROGRAM, sends it SIGINT after MS ms, and prints its exit status
//       and peak memory
//   playback_bench image BANK N
//       builds sample N's WAV image in memory as WaveToStream does (the way
//       Play once worked) and prints the peak memory

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bank/BankError.h"
#include "bank/WaveHeader.h"
#include "operations/ExtractToWave.h"
#include "operations/OpenBank.h"
#include "platform/PulseSoundOutput.h"
#include "support/WaveImageStream.h"
#include "support/WaveToStream.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int32_t kRate = 22050;
constexpr int kChunkFrames = kRate / 200;  // 5 ms
constexpr int kLoud = 2000;                // the tone peaks at 12000
constexpr auto kStopAfter = std::chrono::milliseconds(300);

double Ms(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the null sink's monitor in 5 ms chunks and notes when each arrived and
// whether it was loud.
class TMonitor {
public:
    TMonitor()
    {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr buffering{};
        buffering.maxlength = static_cast<uint32_t>(-1);
        buffering.fragsize = kChunkFrames * 2;
        int error = 0;
        stream_ = pa_simple_new(nullptr, "playback_bench", PA_STREAM_RECORD, "nullsink.monitor", "monitor", &format,
                                nullptr, &buffering, &error);
        if (!stream_)
            throw std::runtime_error(std::string("cannot record nullsink.monitor: ") + pa_strerror(error));
        reader_ = std::thread([this] { Read(); });
    }
    ~TMonitor()
    {
        done_ = true;
        reader_.join();
        pa_simple_free(stream_);
    }

    // When sound was first heard after `from`, and when it last fell silent after `from`.
    std::optional<TClock::time_point> FirstLoudAfter(TClock::time_point from)
    {
        std::lock_guard lock(mutex_);
        for (const auto& [at, loud] : chunks_)
            if (at >= from && loud)
                return at;
        return std::nullopt;
    }
    std::optional<TClock::time_point> SilentAfter(TClock::time_point from)
    {
        std::lock_guard lock(mutex_);
        std::optional<TClock::time_point> silentAt;
        for (const auto& [at, loud] : chunks_) {
            if (at < from)
                continue;
            if (loud)
                silentAt.reset();
            else if (!silentAt)
                silentAt = at;
        }
        return silentAt;
    }

private:
    void Read()
    {
        std::vector<int16_t> chunk(kChunkFrames);
        int error = 0;
        while (!done_) {
            if (pa_simple_read(stream_, chunk.data(), chunk.size() * 2, &error) != 0)
                return;
            const auto now = TClock::now();
            int peak = 0;
            for (const int16_t v : chunk)
                peak = std::max(peak, std::abs(int(v)));
            std::lock_guard lock(mutex_);
            chunks_.emplace_back(now, peak > kLoud);
        }
    }

    pa_simple* stream_ = nullptr;
    std::atomic<bool> done_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::pair<TClock::time_point, bool>> chunks_;
};

std::vector<uint8_t> ToneImage(double hz, double seconds)
{
    const auto frames = static_cast<int32_t>(seconds * kRate);
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(frames * 2, kRate));
    std::vector<uint8_t> image(header.begin(), header.end());
    for (int32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * i / kRate));
        image.push_back(static_cast<uint8_t>(v & 0xFF));
        image.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return image;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintFigure(const char* name, const std::vector<double>& values)
{
    std::printf("%s median_ms=%.1f min_ms=%.1f max_ms=%.1f n=%zu\n", name, Median(values),
                values.empty() ? -1 : *std::min_element(values.begin(), values.end()),
                values.empty() ? -1 : *std::max_element(values.begin(), values.end()), values.size());
}

int Latency(int rounds)
{
    TMonitor monitor;
    // A sink that has been idle starts a new stream's sound 1 to 2 s late
    // unless a low-latency client has been attached ~2 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    TPulseSoundOutput output;
    const std::vector<uint8_t> image = ToneImage(800, 2.0);
    std::vector<double> accepted, heard, returned, silent;
    for (int round = 0; round < rounds; ++round) {
        TWaveImageStream stream(image);
        TPlaybackControl control;
        std::optional<TClock::time_point> firstBlock;
        control.OnPlayed = [&](int64_t) {
            if (!firstBlock)
                firstBlock = TClock::now();
        };
        TClock::time_point stoppedAt;
        const auto start = TClock::now();
        std::thread stopper([&] {
            std::this_thread::sleep_until(start + kStopAfter);
            stoppedAt = TClock::now();
            control.RequestStop();
        });
        output.Play(stream, control);
        const auto end = TClock::now();
        stopper.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));

        if (firstBlock)
            accepted.push_back(Ms(*firstBlock - start));
        if (const auto at = monitor.FirstLoudAfter(start))
            heard.push_back(Ms(*at - start));
        returned.push_back(Ms(end - stoppedAt));
        if (const auto at = monitor.SilentAfter(stoppedAt))
            silent.push_back(Ms(*at - stoppedAt));
    }
    PrintFigure("play_to_first_block_accepted", accepted);
    PrintFigure("play_to_sound_at_monitor", heard);
    PrintFigure("stop_to_play_returned", returned);
    PrintFigure("stop_to_silence_at_monitor", silent);
    return 0;
}

int Peak(int ms, char** argv)
{
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawnp");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGINT);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::printf("exit_status=%d maxrss_kib=%ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    return 0;
}

int Image(const std::string& bank, int row)
{
    TOpenSample sample = OpenSample(bank, row - 1);
    std::vector<uint8_t> image;
    WaveToStream(sample, image);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("image_bytes=%zu maxrss_kib=%ld\n", image.size(), usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "latency" && argc <= 3)
            return Latency(argc == 3 ? std::stoi(argv[2]) : 20);
        if (mode == "peak" && argc >= 4)
            return Peak(std::stoi(argv[2]), argv + 3);
        if (mode == "image" && argc == 4)
            return Image(argv[2], std::stoi(argv[3]));
    } catch (const std::exception&) {
        std::fprintf(stderr, "playback_bench: %s\n", CurrentFailureMessage().c_str());
        return 1;
    }
    std::fputs("usage: playback_bench latency [ROUNDS] | peak MS PROGRAM [ARG...] | image BANK N\n", stderr);
    return 2;
}

#include "DemoBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>

#include "bank/WaveHeader.h"
#include "operations/AppendWave.h"
#include "operations/NewBank.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr double kFadeSeconds = 0.005;  // keeps the edges from clicking

// One sample value in -1..1 for time t of a sound `seconds` long.
using TSignal = std::function<double(double t)>;

std::vector<int16_t> Synthesise(double seconds, const TSignal& signal)
{
    const auto count = static_cast<std::size_t>(seconds * kRate);
    std::vector<int16_t> samples(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double fade = std::min({1.0, t / kFadeSeconds, (seconds - t) / kFadeSeconds});
        const double value = std::clamp(signal(t) * fade, -1.0, 1.0);
        samples[k] = static_cast<int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

void WriteWave(const std::string& path, const std::vector<int16_t>& samples)
{
    const auto size = static_cast<int32_t>(samples.size() * 2);
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(size, kRate));
    std::vector<char> bytes(header.begin(), header.end());
    for (const int16_t sample : samples) {
        const auto bits = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<char>(bits & 0xFF));
        bytes.push_back(static_cast<char>(bits >> 8));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

TSignal Tone(double frequency)
{
    return [frequency](double t) { return 0.5 * std::sin(2 * std::numbers::pi * frequency * t); };
}

// Frequency rising exponentially from `from` to `to` over `seconds`.
TSignal Sweep(double from, double to, double seconds)
{
    return [=](double t) {
        const double k = std::log(to / from) / seconds;
        const double phase = 2 * std::numbers::pi * from * (std::exp(k * t) - 1) / k;
        return 0.5 * std::sin(phase);
    };
}

// White noise dying away with a 40 ms time constant; seeded, so every demo bank is the same.
TSignal DrumHit()
{
    auto noise = std::make_shared<std::minstd_rand>(20240611u);
    return [noise](double t) {
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        return 0.8 * uniform(*noise) * std::exp(-t / 0.04);
    };
}

}  // namespace

TDemoBank MakeDemoBank(const std::string& dir)
{
    struct TSound {
        const char* Name;
        double Seconds;
        TSignal Signal;
    };
    const TSound sounds[] = {
        {"tone-440.wav", 0.6, Tone(440)},
        {"tone-660.wav", 0.6, Tone(660)},
        {"sweep.wav", 1.2, Sweep(220, 1760, 1.2)},
        {"drum.wav", 0.35, DrumHit()},
    };

    TDemoBank bank{dir + "/demo.raw", {}};
    for (const TSound& sound : sounds) {
        bank.WavePaths.push_back(dir + "/" + sound.Name);
        WriteWave(bank.WavePaths.back(), Synthesise(sound.Seconds, sound.Signal));
    }
    NewBank({.Bank = bank.DataPath, .Sounds = {bank.WavePaths.front()}});
    for (std::size_t k = 1; k < bank.WavePaths.size(); ++k)
        AppendWave({.Bank = bank.DataPath, .Sounds = {bank.WavePaths[k]}});
    return bank;
}

/*
 * Turns a WAV file into samples and measures the sounds in them. ReadRecording walks the chunks
 * and keeps the format and the 16-bit data. FindSounds groups the loud samples into spans and
 * passes each span to DominantFrequency for its pitch. Positions become seconds by dividing a
 * sample index by the recording's rate.
 */
#include "RecordedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "TestFiles.h"
#include "bank/LittleEndian.h"

TRecording ReadRecording(const std::string& wavPath)
{
    const TBytes file = ReadBytes(wavPath);
    if (file.size() < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
        std::string(file.begin() + 8, file.begin() + 12) != "WAVE")
        throw std::runtime_error(wavPath + " is not a RIFF/WAVE file");

    TRecording recording;
    bool haveData = false;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. The loop needs 8 more bytes for
    // a chunk's id and size, so a shorter tail is ignored.
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string id(file.begin() + static_cast<std::ptrdiff_t>(at),
                             file.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::size_t declared = GetLE32(&file[at + 4]);
        const std::size_t body = at + 8;
        // A recording cut short may leave the data size unset or too large.
        const std::size_t size = std::min(declared, file.size() - body);
        if (id == "fmt " && size >= 16) {
            recording.Channels = GetLE16(&file[body + 2]);
            recording.Rate = static_cast<int32_t>(GetLE32(&file[body + 4]));
            recording.BitsPerSample = GetLE16(&file[body + 14]);
        } else if (id == "data") {
            // A lone last byte, left when the recording stops inside a sample, is dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                recording.Samples.push_back(static_cast<int16_t>(GetLE16(&file[body + i])));
            haveData = true;
        }
        // Chunks start at even offsets: a 5-byte body is followed by one padding byte, so the next
        // header lies 6 bytes after the body's start.
        at = body + size + (size % 2);
    }
    // Rate is still 0 if no usable fmt chunk was met.
    if (!haveData || recording.Rate <= 0)
        throw std::runtime_error(wavPath + " has no format or no data chunk");
    return recording;
}

std::vector<TSound> FindSounds(const TRecording& recording, int threshold, double minGapSeconds)
{
    const auto minGap = static_cast<std::size_t>(minGapSeconds * recording.Rate);
    const std::vector<int16_t>& s = recording.Samples;

    std::vector<std::pair<std::size_t, std::size_t>> spans;  // first and last loud sample
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(int(s[i])) < threshold)
            continue;
        // With a minGap of 4410, loud samples at 100 and 4510 share a span, while one at 4511
        // would start a new one.
        if (spans.empty() || i - spans.back().second > minGap)
            spans.push_back({i, i});
        else
            spans.back().second = i;
    }

    std::vector<TSound> sounds;
    for (const auto& [first, last] : spans) {
        // Both ends are loud samples and belong to the sound, hence the 1.
        const std::size_t count = last - first + 1;
        sounds.push_back({double(first) / recording.Rate, double(count) / recording.Rate,
                          DominantFrequency(&s[first], count, recording.Rate, 5000.0)});
    }
    return sounds;
}

double DominantFrequency(const int16_t* samples, std::size_t count, int32_t rate, double maxHz)
{
    // Goertzel at every whole hertz: a tone of a few tenths of a second has a
    // main lobe a few hertz wide, so no peak falls between two probes.
    double bestHz = 0;
    double bestPower = -1;
    // Above half the sample rate, frequencies only mirror lower ones, so at 8000 Hz the search
    // stops at 4000.
    const double top = std::min(maxHz, rate / 2.0);
    for (double hz = 20; hz <= top; hz += 1) {
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / rate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double s0 = samples[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The last two states of the filter are enough for the squared magnitude, so no phase is
        // computed. Equal powers keep the lower frequency.
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

#pragma once
// WAV files built for tests and benchmarks, written out field by field here
// rather than by the program's own header code, so that a fault there cannot
// hide behind a fixture made the same way.

#include <array>
#include <cstdint>

struct TPcmLayout {
    uint16_t Channels = 1;
    uint16_t BitsPerSample = 16;  // whole bytes: 8, 16, 24 or 32
    uint32_t SampleRate = 22050;
};

// The canonical 44-byte header of an integer PCM WAV file whose data chunk
// holds `dataBytes` bytes.
std::array<uint8_t, 44> PcmWavHeader(const TPcmLayout& layout, uint32_t dataBytes);

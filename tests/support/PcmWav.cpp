/*
 * Builds a WAV header in memory, putting each field at its fixed offset.
 */
#include "support/PcmWav.h"

#include <cstring>

#include "bank/LittleEndian.h"

std::array<uint8_t, 44> PcmWavHeader(const TPcmLayout& layout, uint32_t dataBytes)
{
    // Bytes per frame: 24-bit stereo gives 2 * 3 = 6.
    const auto blockAlign = static_cast<uint16_t>(layout.Channels * (layout.BitsPerSample / 8));
    std::array<uint8_t, 44> header{};
    uint8_t* h = header.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36.
    PutLE32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLE32(h + 16, 16);
    PutLE16(h + 20, 1);
    PutLE16(h + 22, layout.Channels);
    PutLE32(h + 24, layout.SampleRate);
    PutLE32(h + 28, layout.SampleRate * blockAlign);
    PutLE16(h + 32, blockAlign);
    PutLE16(h + 34, layout.BitsPerSample);
    std::memcpy(h + 36, "data", 4);
    PutLE32(h + 40, dataBytes);
    return header;
}

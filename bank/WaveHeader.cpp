/*
 * Fills in the header of a 16-bit mono WAV and converts it between struct and bytes. Fields go
 * through fixed offsets and explicit little-endian calls instead of a copy of the whole struct, so
 * neither padding nor the host's byte order can reach the file. Encoding and decoding spell out
 * the same offsets separately, so a change to one must be matched in the other.
 */
#include "bank/WaveHeader.h"

#include <cstring>

#include "bank/LittleEndian.h"

TWaveHeader BuildWaveHeader(int32_t size, int32_t sampleRate)
{
    TWaveHeader h{};
    std::memcpy(h.RiffTag, "RIFF", 4);
    // 36 is the 44-byte header less the 8 bytes of RIFF tag and size; a size of 5 gives 5 + 36 + 1
    // = 42. Unsigned arithmetic is used because signed overflow would be undefined.
    h.RiffSize = static_cast<int32_t>(static_cast<uint32_t>(size) + 36u + static_cast<uint32_t>(WavePadBytes(size)));
    std::memcpy(h.WaveTag, "WAVE", 4);
    std::memcpy(h.FmtTag, "fmt ", 4);
    h.FmtSize = 16;
    h.FormatTag = 1;
    h.Channels = 1;
    h.SampleRate = sampleRate;
    h.BlockAlign = 2;
    // Needs BlockAlign set first; 22050 gives 44100.
    h.ByteRate = static_cast<int32_t>(static_cast<uint32_t>(h.BlockAlign) * static_cast<uint32_t>(sampleRate));
    h.BitsPerSample = 16;
    std::memcpy(h.DataTag, "data", 4);
    h.DataSize = size;
    return h;
}

TWaveHeaderBytes EncodeWaveHeader(const TWaveHeader& h)
{
    TWaveHeaderBytes b{};
    std::memcpy(&b[0], h.RiffTag, 4);
    PutLE32(&b[4], static_cast<uint32_t>(h.RiffSize));
    std::memcpy(&b[8], h.WaveTag, 4);
    std::memcpy(&b[12], h.FmtTag, 4);
    PutLE32(&b[16], static_cast<uint32_t>(h.FmtSize));
    PutLE16(&b[20], h.FormatTag);
    PutLE16(&b[22], h.Channels);
    PutLE32(&b[24], static_cast<uint32_t>(h.SampleRate));
    PutLE32(&b[28], static_cast<uint32_t>(h.ByteRate));
    PutLE16(&b[32], h.BlockAlign);
    PutLE16(&b[34], h.BitsPerSample);
    std::memcpy(&b[36], h.DataTag, 4);
    PutLE32(&b[40], static_cast<uint32_t>(h.DataSize));
    return b;
}

TWaveHeader DecodeWaveHeader(const TWaveHeaderBytes& b)
{
    TWaveHeader h{};
    std::memcpy(h.RiffTag, &b[0], 4);
    h.RiffSize = static_cast<int32_t>(GetLE32(&b[4]));
    std::memcpy(h.WaveTag, &b[8], 4);
    std::memcpy(h.FmtTag, &b[12], 4);
    h.FmtSize = static_cast<int32_t>(GetLE32(&b[16]));
    h.FormatTag = GetLE16(&b[20]);
    h.Channels = GetLE16(&b[22]);
    h.SampleRate = static_cast<int32_t>(GetLE32(&b[24]));
    h.ByteRate = static_cast<int32_t>(GetLE32(&b[28]));
    h.BlockAlign = GetLE16(&b[32]);
    h.BitsPerSample = GetLE16(&b[34]);
    std::memcpy(h.DataTag, &b[36], 4);
    h.DataSize = static_cast<int32_t>(GetLE32(&b[40]));
    return h;
}

#pragma once
// The canonical 44-byte RIFF/WAVE header for 16-bit mono PCM that carries a
// sample out of the bank, to a file or to the sound output.

#include <array>
#include <cstdint>

struct TWaveHeader {
    char RiffTag[4];
    int32_t RiffSize;
    char WaveTag[4];
    char FmtTag[4];
    int32_t FmtSize;
    uint16_t FormatTag;
    uint16_t Channels;
    int32_t SampleRate;
    int32_t ByteRate;
    uint16_t BlockAlign;
    uint16_t BitsPerSample;
    char DataTag[4];
    int32_t DataSize;
};

inline constexpr std::size_t kWaveHeaderSize = 44;
using TWaveHeaderBytes = std::array<uint8_t, kWaveHeaderSize>;

// RIFF chunks are padded to an even length: an odd-sized data chunk is
// followed by one zero byte, which its size leaves out and the RIFF size counts.
inline constexpr int32_t WavePadBytes(int32_t dataSize)
{
    return dataSize & 1;
}
inline constexpr uint8_t kWavePadByte = 0;

// Sums and products wrap in 32 bits, as the fields are 32-bit. The RIFF size
// counts the pad byte of an odd `size`.
TWaveHeader BuildWaveHeader(int32_t size, int32_t sampleRate);
TWaveHeaderBytes EncodeWaveHeader(const TWaveHeader& header);
// Every field as the 44 bytes hold it, checking nothing (the inverse of Encode).
TWaveHeader DecodeWaveHeader(const TWaveHeaderBytes& bytes);

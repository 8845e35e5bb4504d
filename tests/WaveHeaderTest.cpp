/*
 * Checks the 44-byte header of a 16-bit mono WAV file. BuildWaveHeader derives the fields from a
 * data size and a rate, EncodeWaveHeader lays them out as little-endian bytes and DecodeWaveHeader
 * reads them back. The tests fix the exact bytes first, then the arithmetic at the 32-bit limits,
 * then the way back.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "bank/WaveHeader.h"

TEST(WaveHeader, IsTheCanonicalFortyFourBytes)
{
    const auto bytes = EncodeWaveHeader(BuildWaveHeader(1000, 22050));
    const TBytes expected = {
        'R', 'I', 'F', 'F', 0x0C, 0x04, 0x00, 0x00,  // 1000 + 36
        'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        16, 0, 0, 0,                                 // fmt size
        1, 0, 1, 0,                                  // PCM, mono
        0x22, 0x56, 0x00, 0x00,                      // 22050
        0x44, 0xAC, 0x00, 0x00,                      // 44100 bytes a second
        2, 0, 16, 0,                                 // block align, bits
        'd', 'a', 't', 'a', 0xE8, 0x03, 0x00, 0x00,  // 1000
    };
    EXPECT_EQ(TBytes(bytes.begin(), bytes.end()), expected);
}

TEST(WaveHeader, DerivedFieldsFollowSizeAndRateIn32Bits)
{
    struct Case {
        int32_t size, rate, riffSize, byteRate;
    };
    // RiffSize is 36 plus the size, plus 1 when the size is odd; ByteRate is twice the rate. For
    // 2147483647 the sum is 2147483684, which less 2^32 is -2147483612.
    const Case cases[] = {
        {0, 8000, 36, 16000},
        {1, 44100, 38, 88200},                     // RiffSize counts the pad byte after odd data
        {4001, 8000, 4038, 16000},
        {2147483647, 11025, -2147483612, 22050},   // RiffSize wraps
        {100, -5, 136, -10},
        {100, 1073741824, 136, -2147483647 - 1},                // ByteRate wraps
    };
    for (const Case& c : cases) {
        const TWaveHeader h = BuildWaveHeader(c.size, c.rate);
        EXPECT_EQ(h.RiffSize, c.riffSize) << c.size;
        EXPECT_EQ(h.DataSize, c.size);
        EXPECT_EQ(h.SampleRate, c.rate);
        EXPECT_EQ(h.ByteRate, c.byteRate) << c.rate;
    }
}

TEST(WaveHeader, DecodeReadsBackEveryFieldAsWrittenWithoutCheckingAny)
{
    for (const auto& [size, rate] : {std::pair{1000, 22050}, std::pair{0, 8000}, std::pair{-2, -5}}) {
        const TWaveHeader decoded = DecodeWaveHeader(EncodeWaveHeader(BuildWaveHeader(size, rate)));
        // Comparing the encoded bytes covers all the fields at once, including those not named
        // below.
        EXPECT_EQ(EncodeWaveHeader(decoded), EncodeWaveHeader(BuildWaveHeader(size, rate))) << size;
        EXPECT_EQ(decoded.DataSize, size);
        EXPECT_EQ(decoded.SampleRate, rate);
    }
    // A header of another layout is read by position alone.
    TWaveHeaderBytes stereo{};
    // Channels stand at offset 22, bits at 34 and the data size at 40. FF FF FF 7F, low byte
    // first, is 2147483647.
    stereo[22] = 2;
    stereo[34] = 8;
    stereo[40] = 0xFF;
    stereo[41] = 0xFF;
    stereo[42] = 0xFF;
    stereo[43] = 0x7F;
    const TWaveHeader odd = DecodeWaveHeader(stereo);
    EXPECT_EQ(odd.Channels, 2);
    EXPECT_EQ(odd.BitsPerSample, 8);
    EXPECT_EQ(odd.DataSize, 2147483647);
    EXPECT_EQ(odd.SampleRate, 0);
}

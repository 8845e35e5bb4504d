#include "soundfiles/Mp3Frames.h"

#include <cstring>

namespace {

constexpr int64_t kId3HeaderBytes = 10;
constexpr int64_t kFrameHeaderBytes = 4;

uint32_t ReadHeaderAt(TFile& file, int64_t offset)
{
    uint8_t bytes[kFrameHeaderBytes];
    file.Seek(offset);
    file.ReadExactly(bytes, sizeof bytes);
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// Version and rate, the bits that stay the same from frame to frame.
constexpr uint32_t kStreamBits = (3u << 19) | (3u << 17) | (3u << 10);

}  // namespace

int64_t FirstMp3FrameOffset(TFile& file)
{
    if (file.Size() < kId3HeaderBytes)
        return 0;
    uint8_t id3[kId3HeaderBytes];
    file.Seek(0);
    file.ReadExactly(id3, sizeof id3);
    if (std::memcmp(id3, "ID3", 3) != 0)
        return 0;
    const int64_t size = (int64_t(id3[6] & 0x7F) << 21) | (int64_t(id3[7] & 0x7F) << 14) |
                         (int64_t(id3[8] & 0x7F) << 7) | (id3[9] & 0x7F);
    const bool footer = (id3[5] & 0x10) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

int64_t Mp3FrameBytes(uint32_t header)
{
    static constexpr int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static constexpr int kMpeg1Kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kMpeg2Kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const unsigned version = (header >> 19) & 3;
    const unsigned layer = (header >> 17) & 3;
    const unsigned bitrate = (header >> 12) & 15;
    const unsigned rateIndex = (header >> 10) & 3;
    if ((header >> 21) != 0x7FF || version == 1 || layer != 1 || rateIndex == 3)
        return 0;
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrate];
    if (kbps == 0)
        return 0;
    return (mpeg1 ? 144000 : 72000) * int64_t(kbps) / kRates[version][rateIndex] + ((header >> 9) & 1);
}

bool StartsWithMp3Frames(TFile& file)
{
    const int64_t fileSize = file.Size();
    const int64_t first = FirstMp3FrameOffset(file);
    if (fileSize - first < kFrameHeaderBytes)
        return false;
    const uint32_t header = ReadHeaderAt(file, first);
    const int64_t bytes = Mp3FrameBytes(header);
    if (bytes == 0 || fileSize - first < bytes)
        return false;
    const int64_t second = first + bytes;
    if (second == fileSize)
        return true;
    if (fileSize - second < kFrameHeaderBytes)
        return false;
    const uint32_t next = ReadHeaderAt(file, second);
    return Mp3FrameBytes(next) != 0 && (next & kStreamBits) == (header & kStreamBits);
}

bool HoldsMp3Sync(const uint8_t* bytes, int64_t count)
{
    for (int64_t k = 0; k + 1 < count; ++k)
        if (bytes[k] == 0xFF && (bytes[k + 1] & 0xE0) == 0xE0)
            return true;
    return false;
}

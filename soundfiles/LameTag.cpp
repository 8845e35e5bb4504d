#include "soundfiles/LameTag.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "soundfiles/Mp3Frames.h"

namespace {

constexpr int64_t kTagBytes = 36;  // the LAME extension after the Xing fields
constexpr int64_t kTagCrcAt = 34;  // the tag's own CRC, of the frame's bytes before it

// CRC-16 as LAME computes it: polynomial 0x8005, reflected, from 0.
uint16_t Crc16(uint16_t crc, const uint8_t* bytes, std::size_t count)
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned n = 0; n < 256; ++n) {
            unsigned c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
            t[n] = static_cast<uint16_t>(c);
        }
        return t;
    }();
    for (std::size_t k = 0; k < count; ++k)
        crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ bytes[k]) & 0xFF]);
    return crc;
}

uint32_t GetBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::optional<TLameTag> ReadLameTag(TFile& file)
{
    const int64_t fileSize = file.Size();
    const int64_t start = FirstMp3FrameOffset(file);
    // The longest Info frame up to the end of the tag: header, CRC, side
    // information, the Xing fields and the LAME extension.
    constexpr int64_t kMostBytes = 4 + 2 + 32 + 120 + kTagBytes;
    if (fileSize - start < kMostBytes)
        return std::nullopt;
    uint8_t frame[kMostBytes];
    file.Seek(start);
    file.ReadExactly(frame, sizeof frame);
    const uint32_t header = GetBE32(frame);
    const int64_t frameBytes = Mp3FrameBytes(header);
    if (frameBytes == 0)
        return std::nullopt;
    const bool mpeg1 = ((header >> 19) & 3) == 3;
    const bool mono = ((header >> 6) & 3) == 3;
    const bool protectedByCrc = ((header >> 16) & 1) == 0;
    const int64_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int64_t xing = 4 + (protectedByCrc ? 2 : 0) + sideInfo;
    if (std::memcmp(frame + xing, "Xing", 4) != 0 && std::memcmp(frame + xing, "Info", 4) != 0)
        return std::nullopt;
    const uint32_t flags = GetBE32(frame + xing + 4);
    const int64_t tag = xing + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
                        ((flags & 8) ? 4 : 0);
    // The tag's own CRC covers the frame up to itself; a frame that fails it
    // holds no LAME tag (another encoder's data stands there).
    if (tag + kTagBytes > frameBytes)
        return std::nullopt;
    const uint16_t tagCrc = static_cast<uint16_t>((frame[tag + kTagCrcAt] << 8) | frame[tag + kTagCrcAt + 1]);
    if (Crc16(0, frame, static_cast<std::size_t>(tag + kTagCrcAt)) != tagCrc)
        return std::nullopt;
    TLameTag lame;
    lame.FrameOffset = start;
    lame.FrameBytes = frameBytes;
    lame.MusicBytes = GetBE32(frame + tag + 28);
    lame.MusicCrc = static_cast<uint16_t>((frame[tag + 32] << 8) | frame[tag + 33]);
    return lame;
}

TLameMusic CheckLameMusic(TFile& file, const TLameTag& tag)
{
    if (tag.MusicBytes < tag.FrameBytes)
        return TLameMusic::Damaged;
    if (file.Size() - tag.FrameOffset < tag.MusicBytes)
        return TLameMusic::CutShort;
    constexpr int64_t kBlockBytes = 1 << 16;
    std::vector<uint8_t> block(kBlockBytes);
    uint16_t crc = 0;
    const int64_t end = tag.FrameOffset + tag.MusicBytes;
    for (int64_t at = tag.FrameOffset + tag.FrameBytes; at < end;) {
        const int64_t count = std::min(kBlockBytes, end - at);
        file.Seek(at);
        file.ReadExactly(block.data(), count);
        crc = Crc16(crc, block.data(), static_cast<std::size_t>(count));
        at += count;
    }
    return crc == tag.MusicCrc ? TLameMusic::Whole : TLameMusic::Damaged;
}

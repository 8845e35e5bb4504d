#include "soundfiles/CompressedWaveFacts.h"

#include <algorithm>
#include <cstring>

#include "bank/LittleEndian.h"

namespace {

uint32_t Get32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3] : GetLE32(p);
}

}  // namespace

TCompressedWaveFacts ReadCompressedWaveFacts(TFile& file)
{
    constexpr int64_t kRiffHeaderBytes = 12;
    constexpr int64_t kChunkHeaderBytes = 8;
    // A chunk's header and the first 8 bytes of its body: the fact chunk's
    // count is the first 4, a format chunk's rate the second 4.
    constexpr int64_t kLookBytes = kChunkHeaderBytes + 8;
    TCompressedWaveFacts facts;
    const int64_t fileSize = file.Size();
    if (fileSize < kRiffHeaderBytes)
        return facts;
    uint8_t riff[kRiffHeaderBytes];
    file.Seek(0);
    file.ReadExactly(riff, sizeof riff);
    const bool bigEndian = std::memcmp(riff, "RIFX", 4) == 0;
    if (!(bigEndian || std::memcmp(riff, "RIFF", 4) == 0) || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return facts;
    for (int64_t at = kRiffHeaderBytes;
         fileSize - at >= kChunkHeaderBytes && !(facts.FactFrames && facts.SampleRate);) {
        uint8_t header[kLookBytes] = {};
        const int64_t available = std::min(kLookBytes, fileSize - at);
        file.Seek(at);
        file.ReadExactly(header, available);
        const int64_t size = Get32(header + 4, bigEndian);
        if (!facts.FactFrames && std::memcmp(header, "fact", 4) == 0 && size >= 4 && available >= 12)
            facts.FactFrames = Get32(header + 8, bigEndian);
        if (!facts.SampleRate && std::memcmp(header, "fmt ", 4) == 0 && size >= 8 && available >= 16)
            facts.SampleRate = Get32(header + 12, bigEndian);
        at += kChunkHeaderBytes + size + (size & 1);
    }
    return facts;
}

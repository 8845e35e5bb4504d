#include "soundfiles/WaveFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "bank/BankError.h"
#include "bank/LittleEndian.h"
#include "bank/WaveError.h"
#include "soundfiles/SampleRateRange.h"

namespace {

bool HasTag(const uint8_t* p, const char (&tag)[5])
{
    return std::memcmp(p, tag, 4) == 0;
}

// Header fields in the file's byte order.
uint16_t Get16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : GetLE16(p);
}

uint32_t Get32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (uint32_t(Get16(p, true)) << 16) | Get16(p + 2, true) : GetLE32(p);
}

[[noreturn]] void Unsupported(const std::string& what)
{
    throw TUnsupportedWave({.Kind = TMessageKind::UnsupportedWaveFormat, .Reason = what});
}

void CheckFormatTag(uint16_t tag)
{
    if (tag == kWaveFormatPcm || tag == kWaveFormatFloat)
        return;
    if (tag == 0)
        Unsupported("unknown audio (format 0)");
    Unsupported("compressed audio (format " + std::to_string(tag) + ")");
}

// Integer samples are left-justified in whole bytes, so 12-bit PCM is read
// as its 16-bit container; returns the container's bits.
uint16_t CheckBits(uint16_t tag, uint16_t bits)
{
    if (tag == kWaveFormatPcm && bits >= 1 && bits <= 64)
        return static_cast<uint16_t>((bits + 7) / 8 * 8);
    if (tag == kWaveFormatFloat && (bits == 32 || bits == 64))
        return bits;
    Unsupported(std::to_string(bits) + "-bit " + (tag == kWaveFormatPcm ? "PCM" : "float"));
}

void CheckBlockAlign(const TWaveFormat& format)
{
    const uint32_t frameBytes = uint32_t(format.Channels) * (format.BitsPerSample / 8u);
    if (format.BlockAlign != frameBytes)
        throw TWaveError({.Kind = TMessageKind::WaveBlockAlignMismatch,
                          .Numbers = {format.BlockAlign, format.Channels, format.BitsPerSample}});
}

}  // namespace

TWaveFormat ParseFormatChunk(std::span<const uint8_t> chunk, bool bigEndian)
{
    constexpr std::size_t kPlainBytes = 16;
    if (chunk.size() < kPlainBytes)
        throw TWaveError({.Kind = TMessageKind::WaveFormatChunkTooShort});
    const uint8_t* p = chunk.data();
    TWaveFormat format;
    format.BigEndian = bigEndian;
    format.FormatTag = Get16(p, bigEndian);
    format.Channels = Get16(p + 2, bigEndian);
    format.SampleRate = Get32(p + 4, bigEndian);
    format.BlockAlign = Get16(p + 12, bigEndian);
    format.BitsPerSample = Get16(p + 14, bigEndian);
    if (format.FormatTag == kWaveFormatExtensible) {
        if (chunk.size() < kFormatChunkBytesUsed)
            throw TWaveError({.Kind = TMessageKind::WaveFormatChunkTooShort});
        // The sub-format GUID starts with the plain format tag it stands for.
        format.FormatTag = Get16(p + 24, bigEndian);
    }
    CheckFormatTag(format.FormatTag);
    if (format.Channels == 0)
        Unsupported("no channels");
    format.BitsPerSample = CheckBits(format.FormatTag, format.BitsPerSample);
    CheckBlockAlign(format);
    RequireUsableSampleRate(format.SampleRate, TMessageKind::WaveRateOutsideRange);
    return format;
}

bool IsPassThroughFormat(const TWaveFormat& format)
{
    return format.FormatTag == kWaveFormatPcm && format.Channels == 1 && format.BitsPerSample == 16 &&
           !format.BigEndian;
}

void SwapSamplesToLittleEndian(const TWaveFormat& format, uint8_t* frames, int64_t frameCount)
{
    const int width = format.BitsPerSample / 8;
    if (!format.BigEndian || width < 2)
        return;
    uint8_t* end = frames + frameCount * format.BlockAlign;
    for (uint8_t* sample = frames; sample + width <= end; sample += width)
        std::reverse(sample, sample + width);
}

int64_t ConvertedSize(const TWaveFormat& format, int64_t dataBytes)
{
    return dataBytes / format.BlockAlign * 2;
}

TWaveLayout ParseWaveLayout(int64_t fileSize, const TWaveReadFn& read)
{
    constexpr int64_t kStreamingDataSize = 0xFFFFFFFF;
    constexpr int64_t kRiffHeaderBytes = 12;
    constexpr int64_t kChunkHeaderBytes = 8;
    uint8_t riff[kRiffHeaderBytes];
    if (fileSize < kRiffHeaderBytes)
        throw TNotAWave({.Kind = TMessageKind::NotAWave});
    read(0, riff, sizeof riff);
    if (!(HasTag(riff, "RIFF") || HasTag(riff, "RIFX")) || !HasTag(riff + 8, "WAVE"))
        throw TNotAWave({.Kind = TMessageKind::NotAWave});
    const bool bigEndian = HasTag(riff, "RIFX");

    // The RIFF size is not trusted (streaming writers leave it 0 or wrong):
    // the walk goes on to the end of the file or until both chunks are found.
    std::optional<TWaveFormat> format;
    std::optional<TWaveLayout> data;
    int64_t position = kRiffHeaderBytes;
    while ((!format || !data) && fileSize - position >= kChunkHeaderBytes) {
        uint8_t header[kChunkHeaderBytes];
        read(position, header, sizeof header);
        const int64_t body = position + kChunkHeaderBytes;
        const int64_t size = Get32(header + 4, bigEndian);
        if (!format && HasTag(header, "fmt ")) {
            const auto used = static_cast<std::size_t>(std::min<int64_t>(size, kFormatChunkBytesUsed));
            if (fileSize - body < static_cast<int64_t>(used))
                throw TIoError(IoCode::ReadBeyondEnd);
            uint8_t bytes[kFormatChunkBytesUsed];
            read(body, bytes, used);
            format = ParseFormatChunk({bytes, used}, bigEndian);
        } else if (!data && HasTag(header, "data")) {
            data = TWaveLayout{};
            data->DataOffset = body;
            data->DataBytes = size;
            // A writer that streams cannot know the length, and leaves the
            // largest size: the audio runs to the end of the file.
            if (size == kStreamingDataSize)
                data->DataBytes = fileSize - body;
        }
        position = body + size + (size & 1);  // odd-sized chunks are followed by a pad byte
    }
    if (!format)
        throw TWaveError({.Kind = TMessageKind::WaveHasNoFormatChunk});
    if (!data)
        throw TWaveError({.Kind = TMessageKind::WaveHasNoDataChunk});

    TWaveLayout layout = *data;
    layout.Format = *format;
    if (layout.DataBytes > fileSize - layout.DataOffset)
        throw TIoError(IoCode::ReadBeyondEnd);
    layout.AudioSize = ConvertedSize(layout.Format, layout.DataBytes);
    if (layout.AudioSize > kMaxWaveAudioSize)
        throw TWaveError({.Kind = TMessageKind::WaveTooLong, .Numbers = {kMaxWaveAudioGiB}});
    return layout;
}

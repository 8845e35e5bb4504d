// Feeds arbitrary bytes to the WAV parser and the 16-bit mono conversion,
// without files: the input is the whole WAV file, held in memory.
//
// Besides the sanitizers' checks it traps when the parser reads outside the
// file, accepts audio that does not lie inside it, or reports a size that
// the conversion does not produce.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "bank/BankError.h"
#include "soundfiles/WaveConversion.h"
#include "soundfiles/WaveFormat.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The whole file: chunk walk, checks, then every frame converted.
void FuzzWholeFile(const uint8_t* data, std::size_t size)
{
    const auto fileSize = static_cast<int64_t>(size);
    TWaveLayout layout;
    try {
        layout = ParseWaveLayout(fileSize, [&](int64_t offset, uint8_t* out, std::size_t count) {
            Require(offset >= 0 && count <= size && static_cast<std::size_t>(offset) <= size - count);
            std::memcpy(out, data + offset, count);
        });
    } catch (const TBankError&) {
        return;
    }
    const TWaveFormat& format = layout.Format;
    Require(layout.DataOffset >= 20 && layout.DataBytes >= 0 && layout.DataBytes <= fileSize - layout.DataOffset);
    Require(layout.AudioSize >= 0 && layout.AudioSize <= kMaxWaveAudioSize);
    Require(format.BlockAlign > 0 && format.BlockAlign == format.Channels * (format.BitsPerSample / 8));

    const int64_t frames = layout.DataBytes / format.BlockAlign;
    const bool passThrough = IsPassThroughFormat(format);
    Require(layout.AudioSize == frames * 2);
    Require(format.SampleRate >= 1 && format.SampleRate <= 2147483647u);
    std::vector<uint8_t> converted(static_cast<std::size_t>(frames) * 2);
    std::vector<uint8_t> samples(data + layout.DataOffset, data + layout.DataOffset + frames * format.BlockAlign);
    SwapSamplesToLittleEndian(format, samples.data(), frames);
    ConvertToMono16(format, samples.data(), frames, converted.data());
    if (passThrough)  // converting 16-bit mono must change nothing
        Require(std::equal(converted.begin(), converted.end(), data + layout.DataOffset));
}

// A format chunk alone, then the rest of the input as frames of that format,
// so the conversion is reached without building a RIFF structure first.
void FuzzFormatAndFrames(const uint8_t* data, std::size_t size)
{
    const std::size_t chunkBytes = std::min(size, kFormatChunkBytesUsed);
    TWaveFormat format;
    try {
        format = ParseFormatChunk({data, chunkBytes});
    } catch (const TBankError&) {
        return;
    }
    Require(format.BlockAlign > 0);
    const std::size_t frames = (size - chunkBytes) / format.BlockAlign;
    std::vector<uint8_t> converted(frames * 2);
    ConvertToMono16(format, data + chunkBytes, static_cast<int64_t>(frames), converted.data());
    // Split anywhere at a frame edge, the blocks give the same samples.
    if (frames >= 2) {
        const std::size_t half = frames / 2;
        std::vector<uint8_t> blocks(frames * 2);
        ConvertToMono16(format, data + chunkBytes, static_cast<int64_t>(half), blocks.data());
        ConvertToMono16(format, data + chunkBytes + half * format.BlockAlign, static_cast<int64_t>(frames - half),
                        blocks.data() + half * 2);
        Require(blocks == converted);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzWholeFile(data, size);
    FuzzFormatAndFrames(data, size);
    return 0;
}

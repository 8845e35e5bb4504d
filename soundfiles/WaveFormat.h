#pragma once
// Where a WAV file keeps its format and its audio, and how many bytes of
// 16-bit mono audio that audio becomes. Pure functions over bytes, so that
// they work the same on a file and on a buffer in memory.
//
// Big-endian "RIFX" files are read as well; their samples are swapped to
// little-endian before conversion (SwapSamplesToLittleEndian).
//
// The parser walks the RIFF chunks rather than trusting fixed offsets, so a
// LIST chunk before the audio, an 18- or 40-byte format chunk or an odd-sized
// chunk (padded to even) is read correctly. Failures are TWaveError with a
// text naming the problem, or TIoError 100 when the file is cut short.

#include <cstdint>
#include <functional>
#include <span>

#include "bank/BankError.h"
#include "bank/WaveError.h"

struct TWaveFormat {
    uint16_t FormatTag = 0;       // 1 PCM, 3 IEEE float (the sub-format's, for extensible files)
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;   // container bits: PCM 8 to 64 in whole bytes, float 32 or 64
    bool BigEndian = false;       // a "RIFX" file: every field and sample big-endian
};

// The WAV reader's refusal of a file that is not RIFF/WAVE, or whose audio
// it does not convert: another decoder may still take such a file.
class TUnsupportedWave : public TWaveError {
public:
    using TWaveError::TWaveError;
};

// The first of those: the file is no RIFF/WAVE file at all, so the reader
// has nothing to say about it that another decoder would not say better.
class TNotAWave : public TUnsupportedWave {
public:
    using TUnsupportedWave::TUnsupportedWave;
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatFloat = 3;
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// A bank's data file, and so one sample, holds at most this many bytes: 2 GiB, as the texts say.
inline constexpr int64_t kMaxWaveAudioSize = 2147483647;
inline constexpr int64_t kMaxWaveAudioGiB = 2;

// The most of a format chunk that is ever looked at: the extensible layout.
inline constexpr std::size_t kFormatChunkBytesUsed = 40;

struct TWaveLayout {
    TWaveFormat Format;
    int64_t DataOffset = 0;  // where the data chunk's bytes start
    int64_t DataBytes = 0;   // the data chunk's length
    int64_t AudioSize = 0;   // bytes of 16-bit mono audio they give
};

// Fills `out` with the `count` bytes at `offset`. The parser asks only for
// bytes inside the file and only for chunk headers and the format chunk, a
// few dozen bytes at a time.
using TWaveReadFn = std::function<void(int64_t offset, uint8_t* out, std::size_t count)>;

// Finds "fmt " and "data" in a file of `fileSize` bytes and checks that the
// audio is a format this program converts, lies wholly inside the file and
// fits a bank. The first of each chunk counts; the audio is not read. A data
// chunk of size 0xFFFFFFFF (a stream written before its length was known)
// holds the rest of the file; one of size 0 holds nothing.
TWaveLayout ParseWaveLayout(int64_t fileSize, const TWaveReadFn& read);

// Reads and checks a format chunk from its first bytes (at most
// kFormatChunkBytesUsed of them; fewer when the chunk is shorter). PCM whose
// bits are not a whole number of bytes (12 in 2, 20 in 3) is described by
// its container, whose top bits hold the sample. A rate of 0 Hz or one
// beyond what a record holds is refused (SampleRateRange.h).
TWaveFormat ParseFormatChunk(std::span<const uint8_t> chunk, bool bigEndian = false);

// Reverses the bytes of every sample of `frameCount` frames in place, for a
// big-endian format; does nothing for a little-endian one.
void SwapSamplesToLittleEndian(const TWaveFormat& format, uint8_t* frames, int64_t frameCount);

// True for 16-bit mono little-endian PCM, which the bank takes byte for byte.
bool IsPassThroughFormat(const TWaveFormat& format);

// Bytes of 16-bit mono audio that `dataBytes` bytes of this format give: two
// per whole frame. A stray byte after the last frame is no sound (every
// reader drops it), and kept it would put every later sample at an odd byte.
int64_t ConvertedSize(const TWaveFormat& format, int64_t dataBytes);

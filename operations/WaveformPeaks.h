#pragma once
// A sample's waveform, measured once and drawn at any width: the lowest and
// highest value of every stretch of frames, kept at a fine resolution and in
// coarser levels above it, so that the peaks of any pixel column are found
// from a few dozen stored values instead of the sample's frames.
//
// A frame at full scale (32767, -32767 or -32768) counts as clipped; a column
// holding one is marked.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/OpenBank.h"
#include "operations/Progress.h"

// The lowest and highest frame of a stretch; Min > Max when it holds none.
struct TPeak {
    int16_t Min = INT16_MAX;
    int16_t Max = INT16_MIN;

    bool Empty() const { return Min > Max; }
    bool Clipped() const { return !Empty() && (Max >= INT16_MAX || Min <= -INT16_MAX); }
    void Merge(const TPeak& other)
    {
        if (other.Min < Min)
            Min = other.Min;
        if (other.Max > Max)
            Max = other.Max;
    }
    friend bool operator==(const TPeak&, const TPeak&) = default;
};

class TWaveformPeaks {
public:
    // Each level's stretch is this many of the level below's.
    static constexpr int64_t kLevelFactor = 16;

    TWaveformPeaks() = default;

    int64_t FrameCount() const { return frames_; }
    // Frames behind each peak of the finest level (a power of two, 1 to a few hundred).
    int64_t FramesPerPeak() const { return framesPerPeak_; }
    // What the levels hold, for a cache to count.
    std::size_t Bytes() const;

    // One peak per pixel column across `width` columns. Column c covers
    // frames [c*N/width, (c+1)*N/width); where there are more columns than
    // frames, each column shows the frame under it. Empty for no frames.
    std::vector<TPeak> Columns(int width) const;

private:
    friend class TWaveformPeaksBuilder;
    TPeak Range(std::size_t level, int64_t first, int64_t end) const;

    int64_t frames_ = 0;
    int64_t framesPerPeak_ = 1;
    std::vector<std::vector<TPeak>> levels_;  // [0] finest
};

// What each column draws: its own peak reaching out to where its neighbour
// on the left ends, so that a wave zoomed in to a few frames per column is
// one line instead of loose dashes. A column after an empty one keeps its
// own peak. Whether a column is clipped is still read from `columns`.
std::vector<TPeak> JoinedToNeighbours(const std::vector<TPeak>& columns);

// Takes a sample's frames in order, in blocks of any size.
class TWaveformPeaksBuilder {
public:
    explicit TWaveformPeaksBuilder(int64_t frameCount);
    void Add(const int16_t* frames, std::size_t count);
    TWaveformPeaks Finish();

    // The finest level's stretch for a sample of this many frames: every
    // frame for short ones, at most 256 unless that would take more than a
    // few MiB.
    static int64_t FramesPerPeakFor(int64_t frameCount);

private:
    TWaveformPeaks peaks_;
    TPeak current_;
    int64_t inCurrent_ = 0;
};

// Measures the sample's frames (a last odd byte is no frame) from its open
// data file, reading it in blocks of `blockBytes` so that memory stays small
// whatever the sample's length. Checks `cancel` between blocks: nothing when
// it was set. Reports the bytes read so far of the sample's size. File steps
// raise TIoError as usual.
std::optional<TWaveformPeaks> MeasureWaveform(TOpenSample& sample, const std::atomic<bool>& cancel,
                                              const TOperationProgress& progress = {},
                                              std::size_t blockBytes = std::size_t{1} << 20);

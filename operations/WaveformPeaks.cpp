#include "operations/WaveformPeaks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The finest level stays under about 8 MiB however long the sample.
constexpr int64_t kMostFinestPeaks = int64_t{1} << 21;
// Short samples keep at least this many peaks, so that a wide window still
// draws their shape rather than a few blocks.
constexpr int64_t kFewestFinestPeaks = int64_t{1} << 14;
constexpr int64_t kCoarsestFramesPerPeak = 256;

// A tight loop the compiler turns into vector instructions.
TPeak PeakOf(const int16_t* frames, std::size_t count)
{
    int16_t low = INT16_MAX;
    int16_t high = INT16_MIN;
    for (std::size_t k = 0; k < count; ++k) {
        low = std::min(low, frames[k]);
        high = std::max(high, frames[k]);
    }
    return {low, high};
}

void DecodeFrames(const uint8_t* bytes, std::size_t count, int16_t* frames)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(frames, bytes, count * 2);
    } else {
        for (std::size_t k = 0; k < count; ++k)
            frames[k] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)));
    }
}

}  // namespace

std::size_t TWaveformPeaks::Bytes() const
{
    std::size_t bytes = sizeof *this;
    for (const std::vector<TPeak>& level : levels_)
        bytes += level.capacity() * sizeof(TPeak);
    return bytes;
}

// Peaks [first, end) of `level`: the ragged ends at this level, the aligned
// middle from the level above.
TPeak TWaveformPeaks::Range(std::size_t level, int64_t first, int64_t end) const
{
    TPeak result;
    const std::vector<TPeak>& peaks = levels_[level];
    end = std::min<int64_t>(end, static_cast<int64_t>(peaks.size()));
    if (level + 1 == levels_.size()) {
        for (int64_t k = first; k < end; ++k)
            result.Merge(peaks[static_cast<std::size_t>(k)]);
        return result;
    }
    while (first < end && first % kLevelFactor != 0)
        result.Merge(peaks[static_cast<std::size_t>(first++)]);
    while (end > first && end % kLevelFactor != 0)
        result.Merge(peaks[static_cast<std::size_t>(--end)]);
    if (first < end)
        result.Merge(Range(level + 1, first / kLevelFactor, end / kLevelFactor));
    return result;
}

std::vector<TPeak> TWaveformPeaks::Columns(int width) const
{
    std::vector<TPeak> columns;
    if (frames_ <= 0 || width <= 0 || levels_.empty())
        return columns;
    columns.resize(static_cast<std::size_t>(width));
    for (int64_t c = 0; c < width; ++c) {
        const int64_t first = c * frames_ / width;
        const int64_t end = std::max((c + 1) * frames_ / width, first + 1);
        columns[static_cast<std::size_t>(c)] = Range(0, first / framesPerPeak_,
                                                     (end + framesPerPeak_ - 1) / framesPerPeak_);
    }
    return columns;
}

std::vector<TPeak> JoinedToNeighbours(const std::vector<TPeak>& columns)
{
    std::vector<TPeak> joined = columns;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const TPeak& left = columns[c - 1];
        TPeak& here = joined[c];
        if (left.Empty() || here.Empty())
            continue;
        // The left column wholly above this one: reach up to its lowest
        // frame; wholly below: down to its highest.
        here.Max = std::max(here.Max, left.Min);
        here.Min = std::min(here.Min, left.Max);
    }
    return joined;
}

int64_t TWaveformPeaksBuilder::FramesPerPeakFor(int64_t frameCount)
{
    int64_t perPeak = static_cast<int64_t>(
        std::bit_floor(static_cast<uint64_t>(std::max<int64_t>(frameCount / kFewestFinestPeaks, 1))));
    perPeak = std::min(perPeak, kCoarsestFramesPerPeak);
    const int64_t forMemory = static_cast<int64_t>(std::bit_ceil(
        static_cast<uint64_t>((std::max<int64_t>(frameCount, 1) + kMostFinestPeaks - 1) / kMostFinestPeaks)));
    return std::max(perPeak, forMemory);
}

TWaveformPeaksBuilder::TWaveformPeaksBuilder(int64_t frameCount)
{
    peaks_.framesPerPeak_ = FramesPerPeakFor(frameCount);
    peaks_.levels_.emplace_back().reserve(static_cast<std::size_t>(
        (std::max<int64_t>(frameCount, 0) + peaks_.framesPerPeak_ - 1) / peaks_.framesPerPeak_));
}

void TWaveformPeaksBuilder::Add(const int16_t* frames, std::size_t count)
{
    const std::size_t perPeak = static_cast<std::size_t>(peaks_.framesPerPeak_);
    std::vector<TPeak>& finest = peaks_.levels_[0];
    peaks_.frames_ += static_cast<int64_t>(count);
    while (count > 0) {
        const std::size_t take = std::min(count, perPeak - static_cast<std::size_t>(inCurrent_));
        current_.Merge(PeakOf(frames, take));
        inCurrent_ += static_cast<int64_t>(take);
        frames += take;
        count -= take;
        if (inCurrent_ == peaks_.framesPerPeak_) {
            finest.push_back(current_);
            current_ = {};
            inCurrent_ = 0;
        }
    }
}

TWaveformPeaks TWaveformPeaksBuilder::Finish()
{
    if (inCurrent_ > 0)
        peaks_.levels_[0].push_back(current_);
    current_ = {};
    inCurrent_ = 0;
    while (peaks_.levels_.back().size() > static_cast<std::size_t>(TWaveformPeaks::kLevelFactor)) {
        const std::vector<TPeak>& below = peaks_.levels_.back();
        std::vector<TPeak> above((below.size() + TWaveformPeaks::kLevelFactor - 1) / TWaveformPeaks::kLevelFactor);
        for (std::size_t k = 0; k < below.size(); ++k)
            above[k / TWaveformPeaks::kLevelFactor].Merge(below[k]);
        peaks_.levels_.push_back(std::move(above));
    }
    return std::move(peaks_);
}

std::optional<TWaveformPeaks> MeasureWaveform(TOpenSample& sample, const std::atomic<bool>& cancel,
                                              const TOperationProgress& progress, std::size_t blockBytes)
{
    const int64_t size = std::max<int64_t>(sample.Record.Size, 0);
    const int64_t frameCount = size / 2;
    blockBytes = std::max<std::size_t>(blockBytes & ~std::size_t{1}, 2);
    TWaveformPeaksBuilder builder(frameCount);
    std::vector<uint8_t> bytes(
        static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(blockBytes), frameCount * 2)));
    std::vector<int16_t> frames(bytes.size() / 2);
    sample.Data.Seek(sample.Record.Offset);
    int64_t done = 0;
    while (done < frameCount * 2) {
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        const std::size_t n = static_cast<std::size_t>(
            std::min<int64_t>(static_cast<int64_t>(bytes.size()), frameCount * 2 - done));
        sample.Data.ReadExactly(bytes.data(), static_cast<int64_t>(n));
        DecodeFrames(bytes.data(), n / 2, frames.data());
        builder.Add(frames.data(), n / 2);
        done += static_cast<int64_t>(n);
        if (progress)
            progress(done, size);
    }
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    return builder.Finish();
}

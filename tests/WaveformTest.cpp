// A sample's waveform peaks, measured from its data file and reduced to pixel
// columns; the facts line; the cache of measured samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <filesystem>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "operations/BankFacts.h"
#include "operations/OpenBank.h"
#include "operations/WaveformCache.h"
#include "operations/WaveformPeaks.h"
#include "support/Noise.h"

namespace {

// The builder is told the frame count before it sees a frame, as the stretch length depends on it.
// All frames go in with one Add, which makes the result the reference for samples measured block
// by block.
TWaveformPeaks PeaksOf(const std::vector<int16_t>& frames)
{
    TWaveformPeaksBuilder builder(static_cast<int64_t>(frames.size()));
    builder.Add(frames.data(), frames.size());
    return builder.Finish();
}

// Neighbouring frames differ by one, so a column's lowest and highest value also tell which frames
// it covers. The values from from to from + count - 1 must fit int16_t: Ramp(1000, -500) ends at
// 499.
std::vector<int16_t> Ramp(int count, int from)
{
    std::vector<int16_t> frames(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        frames[static_cast<std::size_t>(k)] = static_cast<int16_t>(from + k);
    return frames;
}

// Frames anywhere in -30000..30000, never clipped.
std::vector<int16_t> Noise(std::size_t count, uint64_t start)
{
    TNoise noise(start);
    std::vector<int16_t> frames(count);
    // The remainder is 0..60000. It is made signed before 30000 is taken off, so that the lower
    // half can become negative.
    for (int16_t& frame : frames)
        frame = static_cast<int16_t>(static_cast<int64_t>(noise.Next() % 60001) - 30000);
    return frames;
}

// What a column must show: every frame it covers, widened to the finest
// level's stretches.
std::vector<TPeak> ColumnsByHand(const std::vector<int16_t>& frames, int64_t perPeak, int width)
{
    const auto n = static_cast<int64_t>(frames.size());
    std::vector<TPeak> columns;
    // The counter is 64 bits wide because c * n is formed before the division: 70000 columns over
    // three million frames go far past 32 bits.
    for (int64_t c = 0; c < width; ++c) {
        // Rounds the column's first frame down to the start of its stretch. With 3158073 frames,
        // 1000 columns and stretches of 128, column 1 starts at frame 3158, which becomes 3072.
        const int64_t first = c * n / width / perPeak * perPeak;
        // The end is rounded up to a whole stretch: in the same example column 1 ends at 6316,
        // which becomes 6400. Column 0 ends at 3200, so both columns show the stretch from 3072.
        // The + 1 gives a column at least one frame when there are more columns than frames, and
        // the min stops at the last, partly filled stretch.
        const int64_t end = std::min(
            n, (std::max((c + 1) * n / width, c * n / width + 1) + perPeak - 1) / perPeak * perPeak);
        TPeak peak;
        for (int64_t k = first; k < end; ++k)
            peak.Merge({frames[static_cast<std::size_t>(k)], frames[static_cast<std::size_t>(k)]});
        columns.push_back(peak);
    }
    return columns;
}

// Expected and Clipped run in parallel, one entry per column, and must be equally long. Both are
// empty where no columns should come back.
struct TColumnCase {
    const char* Name;
    std::vector<int16_t> Frames;
    int Width;
    std::vector<TPeak> Expected;
    std::vector<bool> Clipped;
};

TEST(WaveformPeaksTest, ColumnsShowEachStretchsLowestAndHighestFrame)
{
    std::vector<int16_t> square;
    // Eight halves of 125 frames make 1000. Four columns take 250 frames, a high and a low half
    // together, while eight columns take one half each and so have equal Min and Max.
    for (int half = 0; half < 8; ++half)
        square.insert(square.end(), 125, half % 2 == 0 ? int16_t{32767} : int16_t{-32768});
    // Column c starts at frame c * n / width, rounded down. For 1000 frames in 3 columns the
    // starts are 0, 333 and 666, so the last column is one frame longer. For 3 frames in 7 columns
    // they are 0, 0, 0, 1, 1, 2, 2, which repeats frames instead of leaving gaps.
    const std::vector<TColumnCase> cases = {
        {"silence", std::vector<int16_t>(1000, 0), 4, std::vector<TPeak>(4, {0, 0}), std::vector<bool>(4, false)},
        {"full-scale square, clipped", square, 4, std::vector<TPeak>(4, {-32768, 32767}), std::vector<bool>(4, true)},
        {"square, one column per half",
         square,
         8,
         {{32767, 32767},
          {-32768, -32768},
          {32767, 32767},
          {-32768, -32768},
          {32767, 32767},
          {-32768, -32768},
          {32767, 32767},
          {-32768, -32768}},
         std::vector<bool>(8, true)},
        {"ramp", Ramp(1000, -500), 4, {{-500, -251}, {-250, -1}, {0, 249}, {250, 499}}, std::vector<bool>(4, false)},
        {"ramp over a width that does not divide it",
         Ramp(1000, 0),
         3,
         {{0, 332}, {333, 665}, {666, 999}},
         {false, false, false}},
        {"more columns than frames",
         {1, -2, 3},
         7,
         {{1, 1}, {1, 1}, {1, 1}, {-2, -2}, {-2, -2}, {3, 3}, {3, 3}},
         std::vector<bool>(7, false)},
        {"one frame", {-7}, 2, {{-7, -7}, {-7, -7}}, {false, false}},
        {"-32767 counts as clipped, 32766 does not",
         {32766, -32767},
         2,
         {{32766, 32766}, {-32767, -32767}},
         {false, true}},
        {"no frames", {}, 5, {}, {}},
        {"no width", {1, 2}, 0, {}, {}},
    };
    for (const TColumnCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TWaveformPeaks peaks = PeaksOf(test.Frames);
        EXPECT_EQ(peaks.FrameCount(), static_cast<int64_t>(test.Frames.size()));
        const std::vector<TPeak> columns = peaks.Columns(test.Width);
        // Has to stop the test on a mismatch, because the loop below uses the column number as an
        // index into Expected and Clipped.
        ASSERT_EQ(columns.size(), test.Expected.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            EXPECT_EQ(columns[c].Min, test.Expected[c].Min) << "column " << c;
            EXPECT_EQ(columns[c].Max, test.Expected[c].Max) << "column " << c;
            EXPECT_EQ(columns[c].Clipped(), test.Clipped[c]) << "column " << c;
        }
    }
}

// Zoomed in to about two frames per column, a sine's columns barely overlap
// and drew as loose dashes; drawn joined to their left neighbours, each
// column meets the one before it, and only what was apart is stretched.
TEST(WaveformPeaksTest, ColumnsAreDrawnJoinedToTheirLeftNeighbours)
{
    // {10, 12} lies above {0, 0}, so its Min drops to 0; {-5, 5} lies below {11, 20}, so its Max
    // rises to 11. {11, 20} already overlaps its neighbour and stays. The empty column stays
    // empty, and {30, 31} after it has nothing to join.
    const std::vector<TPeak> columns = {{0, 0}, {10, 12}, {11, 20}, {-5, 5}, {}, {30, 31}, {-32768, -32000}};
    const std::vector<TPeak> expected = {{0, 0}, {0, 12}, {11, 20}, {-5, 11}, {}, {30, 31}, {-32768, 30}};
    EXPECT_EQ(JoinedToNeighbours(columns), expected);
    EXPECT_TRUE(JoinedToNeighbours({}).empty());

    std::vector<int16_t> sine;
    for (int k = 0; k < 2000; ++k)
        sine.push_back(static_cast<int16_t>(std::lround(20000 * std::sin(k * 2 * 3.14159265 / 40))));
    const std::vector<TPeak> zoomed = PeaksOf(sine).Columns(1000);
    const std::vector<TPeak> drawn = JoinedToNeighbours(zoomed);
    // Both ends belong to a peak, so one shared value is enough to meet.
    const auto meets = [](const TPeak& a, const TPeak& b) { return std::max(a.Min, b.Min) <= std::min(a.Max, b.Max); };
    int apart = 0;
    for (std::size_t c = 1; c < zoomed.size(); ++c) {
        apart += !meets(zoomed[c], zoomed[c - 1]);
        // The drawn column is held against its neighbour's measured peak, not the stretched one,
        // so a join can't lean on an earlier stretching.
        EXPECT_TRUE(meets(drawn[c], zoomed[c - 1])) << "column " << c;
    }
    // Shows that the sine really has gaps before joining; without them the check in the loop would
    // prove nothing.
    EXPECT_GT(apart, 100);  // what was drawn before
}

// Long samples are kept at a coarser resolution, in several levels: a column
// still shows exactly the finest stretches it covers, at any width.
TEST(WaveformPeaksTest, ALongSampleGivesTheSameColumnsAsItsFramesAtAnyWidth)
{
    // 3158073 frames are no multiple of 128: the last stretch holds only 57, so the partly filled
    // end is tested too.
    const std::vector<int16_t> frames = Noise((std::size_t{3} << 20) + 12345, 7);
    const TWaveformPeaks peaks = PeaksOf(frames);
    ASSERT_EQ(peaks.FramesPerPeak(), 128);
    // At 70000 columns a column covers about 45 frames, less than one stretch of 128, so
    // neighbouring columns repeat the same stretch. At width 1 a single column covers the whole
    // sample.
    for (const int width : {1, 2, 15, 16, 17, 1000, 1600, 4099, 70000}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(peaks.Columns(width), ColumnsByHand(frames, peaks.FramesPerPeak(), width));
    }
}

TEST(WaveformPeaksTest, TheFinestStretchKeepsShortSamplesWholeAndLongOnesSmall)
{
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(0), 1);
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(20000), 1);
    // 2^20 frames in stretches of 64 leave 16384 peaks. The stretch grows more slowly than the
    // sample: 2^27 frames at 256 leave 524288.
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(int64_t{1} << 20), 64);
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(int64_t{128} << 20), 256);  // a 256 MiB sample
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(int64_t{1} << 30), 512);  // a 2 GiB one
    EXPECT_EQ(TWaveformPeaksBuilder::FramesPerPeakFor(int64_t{1} << 31), 1024);  // past any bank: 2 Mi peaks still
}

class MeasureWaveformTest : public ::testing::Test {
protected:
    // Sample 2 of three: 1001 frames of noise and an odd byte, then a third sample of full scale.
    void SetUp() override
    {
        // Noise stays within 30000 of zero, so a read running on into the full-scale third sample
        // would show in the peaks.
        frames = Noise(1001, 3);
        TBytes middle = Pcm16(frames);
        middle.push_back(0x7f);
        WriteBank(dir / "b.raw", {Pattern(10, 1), middle, Pcm16(std::vector<int16_t>(50, 32767))});
    }

    TTempDir dir;
    std::vector<int16_t> frames;
    // Handed to the measurements and set from inside a progress call. Each test gets a new
    // fixture, so it starts out false.
    std::atomic<bool> cancel{false};
};

TEST_F(MeasureWaveformTest, ReadsTheSampleInBlocksOfAnySizeAndReportsProgress)
{
    // The largest block takes the whole sample at once; the small ones need many reads, and the
    // peaks must come out the same.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 20}) {
        SCOPED_TRACE(block);
        TOpenSample sample = OpenSample(dir / "b.raw", 1);
        std::vector<int64_t> reported;
        const std::optional<TWaveformPeaks> peaks = MeasureWaveform(
            sample, cancel,
            [&](int64_t done, int64_t total) {
                // Progress counts bytes: 1001 frames of two bytes and the odd one make 2003.
                EXPECT_EQ(total, 2003);
                reported.push_back(done);
            },
            block);
        ASSERT_TRUE(peaks);
        EXPECT_EQ(peaks->FrameCount(), 1001);  // the odd byte is no frame
        EXPECT_EQ(peaks->Columns(300), PeaksOf(frames).Columns(300));
        ASSERT_FALSE(reported.empty());
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        // The last report covers whole frames only, 1001 * 2, and so stays one byte below the
        // total.
        EXPECT_EQ(reported.back(), 2002);
    }
    TOpenSample last = OpenSample(dir / "b.raw", 2);
    const auto clipped = MeasureWaveform(last, cancel);
    ASSERT_TRUE(clipped);
    EXPECT_TRUE(clipped->Columns(1)[0].Clipped());
}

TEST_F(MeasureWaveformTest, StopsBetweenBlocksWhenCancelled)
{
    TOpenSample sample = OpenSample(dir / "b.raw", 1);
    int blocks = 0;
    const auto peaks = MeasureWaveform(
        sample, cancel,
        [&](int64_t, int64_t) {
            ++blocks;
            // Set during the first report, so a second report would mean the flag was not looked
            // at between blocks. A cancelled measurement gives no peaks at all, not those of the
            // part already read.
            cancel = true;
        },
        64);
    EXPECT_FALSE(peaks);
    EXPECT_EQ(blocks, 1);
}

TEST_F(MeasureWaveformTest, AnEmptySampleHasNoColumnsAndADataFileCutShortFails)
{
    WriteBank(dir / "e.raw", {{}, Pattern(4, 0)});
    TOpenSample empty = OpenSample(dir / "e.raw", 0);
    const auto peaks = MeasureWaveform(empty, cancel);
    // An empty sample still yields a result, one with zero frames, which keeps it apart from a
    // cancelled measurement.
    ASSERT_TRUE(peaks);
    EXPECT_EQ(peaks->FrameCount(), 0);
    EXPECT_TRUE(peaks->Columns(100).empty());

    // The file shrank after the sample was opened: a short read, not made-up peaks.
    TOpenSample cut = OpenSample(dir / "b.raw", 1);
    std::filesystem::resize_file(dir / "b.raw", 100);
    EXPECT_THROW(MeasureWaveform(cut, cancel), TIoError);
}

// Selected counts rows from 0, while the text counts sounds from 1: row 2 is "Sound 3.wav".
struct TFactsCase {
    const char* Name;
    std::string Path;
    std::vector<TIndexRecord> Records;
    std::optional<int> Selected;
    std::string Expected;
};

TEST(BankFactsTest, NameTheBankItsSamplesAndTheSelectedOne)
{
    // A record starts with offset, length in bytes and rate. At two bytes a frame the three last
    // 1, 12 and 70 seconds, 83 together, hence 1:23. The third begins at 44100 + 529200 = 573300.
    const std::vector<TIndexRecord> demo = {
        {0, 44100, 22050, 0, 0}, {44100, 2 * 22050 * 12, 22050, 0, 0}, {573300, 2 * 44100 * 70, 44100, 0, 0}};
    const std::vector<TFactsCase> cases = {
        {"no bank", "", {}, std::nullopt, "No bank loaded"},
        {"an empty bank", "/b/x.raw", {}, std::nullopt, "/b/x.raw \u2014 no samples"},
        {"one sample, none selected",
         "/b/x.raw",
         {{0, 11025, 22050, 0, 0}},
         std::nullopt,
         "/b/x.raw \u2014 1 sample, 0.25 s"},
        {"the first selected", "/b/demo.raw", demo, 0,
         "/b/demo.raw \u2014 3 samples, 1:23 \u00b7 Sound 1.wav: 1.00 s, 22050 Hz, at byte 0"},
        {"a long one selected", "/b/demo.raw", demo, 2,
         "/b/demo.raw \u2014 3 samples, 1:23 \u00b7 Sound 3.wav: 1:10, 44100 Hz, at byte 573300"},
        {"tens of seconds", "/b/demo.raw", demo, 1,
         "/b/demo.raw \u2014 3 samples, 1:23 \u00b7 Sound 2.wav: 12.0 s, 22050 Hz, at byte 44100"},
        {"no rate counts for no time",
         "/b/r.raw",
         {{0, 100, 0, 0, 0}, {100, 8000, 8000, 0, 0}},
         0,
         "/b/r.raw \u2014 2 samples, 0.50 s \u00b7 Sound 1.wav: no rate, 0 Hz, at byte 0"},
        {"a row past the end is no selection", "/b/x.raw", {{0, 2, 1, 0, 0}}, 5, "/b/x.raw \u2014 1 sample, 1.00 s"},
    };
    for (const TFactsCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TBankFacts facts = DescribeBank(test.Path, test.Records, test.Selected);
        EXPECT_EQ(facts.Text(), test.Expected);
        EXPECT_EQ(facts.Path, test.Path);
    }
    // 57600000 bytes at 16000 a second are 3600 seconds, the point where hours appear. A negative
    // length counts as zero.
    EXPECT_EQ(SoundLengthText(2 * 8000 * 3600, 8000), "1:00:00");
    EXPECT_EQ(SoundLengthText(-4, 8000), "0.00 s");
}

TEST(WaveformCacheTest, KeepsTheLatelyUsedWithinItsLimitAndForgetsABank)
{
    const auto peaks = std::make_shared<const TWaveformPeaks>(PeaksOf(Noise(100000, 1)));
    const std::size_t each = peaks->Bytes();
    // Room for two and a half entries, so the third one kept must push one out. All keys share the
    // same peaks, yet their size counts once per key.
    TWaveformCache cache(2 * each + each / 2);
    // A key is the bank's path, the row and the row's record. a and b share a bank, which
    // ForgetBank relies on below; c belongs to another.
    const TWaveformKey a{"/a.raw", 0, {0, 2, 1, 0, 0}};
    const TWaveformKey b{"/a.raw", 1, {2, 2, 1, 0, 0}};
    const TWaveformKey c{"/c.raw", 0, {0, 2, 1, 0, 0}};
    cache.Keep(a, peaks);
    cache.Keep(b, peaks);
    EXPECT_EQ(cache.Find(a), peaks);  // a is now the latest used, so b goes first
    cache.Keep(c, peaks);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Find(b), nullptr);
    EXPECT_NE(cache.Find(a), nullptr);
    // The same row with another record is another sample.
    EXPECT_EQ(cache.Find({"/a.raw", 0, {0, 4, 1, 0, 0}}), nullptr);

    cache.ForgetBank("/a.raw");
    EXPECT_EQ(cache.Find(a), nullptr);
    EXPECT_NE(cache.Find(c), nullptr);
    // b was pushed out and a forgotten, so the size must be back to that of c alone.
    EXPECT_EQ(cache.Bytes(), each);
}

}  // namespace

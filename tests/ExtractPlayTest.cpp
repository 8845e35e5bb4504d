#include <gtest/gtest.h>

#include <filesystem>

#include "FakePorts.h"
#include "ReadOnlyFile.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/WaveHeader.h"
#include "operations/BankSampleStream.h"
#include "operations/ExtractToWave.h"
#include "operations/PlayPosition.h"
#include "support/SampleAt.h"
#include "support/WaveImageStream.h"

namespace {

TBytes WavImage(const TBytes& audio, int32_t rate)
{
    return CanonicalWav(audio, rate);
}

class ExtractPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples = {Pattern(6, 10), {}, Pattern(4, 50)};
        WriteBank(dir / "b.raw", samples, 11025);
        rig.Dialogs.Answers = {dir / "b.raw"};
        rig.Editor.Load();
        rig.Dialogs.Log.clear();
    }

    TTempDir dir;
    TEditorRig rig;
    std::vector<TBytes> samples;
};

}  // namespace

TEST_F(ExtractPlayTest, ExtractWritesTheHeaderAndTheSampleBytes)
{
    for (int row = 0; row < 3; ++row) {
        rig.Table.Select(row);
        const std::string out = dir / ("out" + std::to_string(row) + ".wav");
        rig.Dialogs.Answers = {out};
        rig.Editor.Extract();
        EXPECT_EQ(ReadBytes(out), WavImage(samples[static_cast<std::size_t>(row)], 11025)) << row;
        EXPECT_TRUE(rig.Dialogs.Log.back().Save);
        EXPECT_EQ(rig.Dialogs.Log.back().FileName, "Sound " + std::to_string(row + 1) + ".wav");
    }
    EXPECT_EQ(ReadBytes(dir / "out1.wav").size(), 44u);
}

TEST_F(ExtractPlayTest, ExtractReplacesAnExistingFileWithoutAsking)
{
    WriteBytes(dir / "old.wav", Pattern(100, 0));
    rig.Table.Select(0);
    rig.Dialogs.Answers = {dir / "old.wav"};
    rig.Editor.Extract();
    EXPECT_EQ(ReadBytes(dir / "old.wav"), WavImage(samples[0], 11025));
}

TEST_F(ExtractPlayTest, NothingHappensWithoutSelectionOrWhenCancelled)
{
    rig.Editor.Extract();
    rig.Editor.Play();
    rig.Editor.SelectionChanged(true);
    EXPECT_TRUE(rig.Dialogs.Log.empty());
    EXPECT_TRUE(rig.Sound.Played.empty());

    rig.Table.Select(0);
    rig.Dialogs.Answers = {std::nullopt};
    const auto before = dir.Names();
    rig.Editor.Extract();
    EXPECT_EQ(dir.Names(), before);
}

TEST_F(ExtractPlayTest, SampleOutsideTheDataFileFailsBeforeTheOutputIsTouched)
{
    WriteBytes(dir / "keep.wav", {1, 2, 3});
    const std::pair<TIndexRecord, std::string> cases[] = {
        {{8, 4, 8000, 0, 1}, "Read beyond end of file"},
        {{0, 11, 8000, 0, 1}, "Read beyond end of file"},
        {{-2, 4, 8000, 0, 1}, "The sample has a negative offset or size"},
        {{0, -4, 8000, 0, 1}, "The sample has a negative offset or size"},
    };
    for (const auto& [record, text] : cases) {
        try {
            TOpenSample sample = OpenSampleAt(dir / "b.raw", record);
            ExtractToWave(sample, dir / "keep.wav");
            ADD_FAILURE() << "extracted";
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(ReadBytes(dir / "keep.wav"), TBytes({1, 2, 3}));
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "keep.wav"}));
    }
}

TEST_F(ExtractPlayTest, ReadOnlyDataFileIsExtractedAndPlayed)
{
    TReadOnlyFile readOnly(dir / "b.raw");
    rig.Table.Select(2);
    rig.Dialogs.Answers = {dir / "x.wav"};
    rig.Editor.Extract();
    rig.Editor.Play();
    EXPECT_EQ(ReadBytes(dir / "x.wav"), WavImage(samples[2], 11025));
    ASSERT_EQ(rig.Sound.Played.size(), 1u);
}

TEST_F(ExtractPlayTest, PlayHandsTheWholeWavImageToTheOutput)
{
    rig.Table.Select(0);
    rig.Editor.Play();
    rig.Table.Select(1);
    rig.Editor.Play();
    ASSERT_EQ(rig.Sound.Played.size(), 2u);
    EXPECT_EQ(rig.Sound.Played[0], WavImage(samples[0], 11025));
    EXPECT_EQ(rig.Sound.Played[1].size(), 44u);
}

TEST_F(ExtractPlayTest, AutoPlayFollowsTheCheckBox)
{
    rig.Table.Select(2);
    rig.Editor.SelectionChanged(false);
    EXPECT_TRUE(rig.Sound.Played.empty());
    rig.Editor.SelectionChanged(true);
    ASSERT_EQ(rig.Sound.Played.size(), 1u);
    EXPECT_EQ(rig.Sound.Played[0], WavImage(samples[2], 11025));
}

TEST_F(ExtractPlayTest, PlayOfASampleOutsideTheFileFailsAndPlaysNothing)
{
    WriteBytes(dir / "b.raw", Pattern(3, 0));  // the bank shrank behind our back
    rig.Table.Select(0);
    EXPECT_THROW(rig.Editor.Play(), TIoError);
    EXPECT_TRUE(rig.Sound.Played.empty());
}

TEST(PlayPositionTest, ShowsWholeSecondsPlayedOfTheLengthRoundedUp)
{
    const struct {
        int64_t Played;
        int64_t Size;
        int32_t Rate;
        const char* Text;
    } cases[] = {
        {0, 2 * 22050 * 38, 22050, "0:00 / 0:38"},
        {2 * 22050 * 12 + 2, 2 * 22050 * 38, 22050, "0:12 / 0:38"},
        {2 * 22050 * 12 - 2, 2 * 22050 * 38, 22050, "0:11 / 0:38"},
        {0, 20, 44100, "0:00 / 0:01"},                     // shorter than a second
        {0, 0, 44100, "0:00 / 0:00"},
        {2LL * 8000 * 3599, 2LL * 8000 * 3600, 8000, "59:59 / 1:00:00"},
        {0, 2147483647, 1, "0:00 / 298261:37:04"},         // the longest a bank holds
        {100, 50, 1, "0:25 / 0:25"},                       // never past the end
        {-4, 50, 1, "0:00 / 0:25"},
        {10, 50, 0, "0:00 / 0:00"},                        // no time at a rate that cannot play
        {10, 50, -8000, "0:00 / 0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayPositionText(c.Played, c.Size, c.Rate), c.Text) << c.Played << " of " << c.Size;
}

// Whole seconds stand still on a short sound: under a minute, tenths of a second are counted.
TEST(PlayPositionTest, AShortSoundCountsTenthsOfASecondAndALongOneWholeSeconds)
{
    const struct {
        int64_t Played;
        int64_t Size;
        int32_t Rate;
        char Sign;
        const char* Fine;
        const char* Compact;
        const char* PlayedAlone;
    } cases[] = {
        {2 * 8000 * 12 / 10, 2 * 8000 * 24 / 10, 8000, '.', "0:01.2 / 0:02.4", "1.2/2.4", "0:01.2"},
        {2 * 8000 * 12 / 10 - 2, 2 * 8000 * 24 / 10, 8000, '.', "0:01.1 / 0:02.4", "1.1/2.4", "0:01.1"},  // down
        {0, 2 * 22050 * 38 + 2, 22050, ',', "0:00,0 / 0:38,1", "0,0/38,1", "0:00,0"},  // the length up
        {0, 20, 44100, '.', "0:00.0 / 0:00.1", "0.0/0.1", "0:00.0"},  // never "0.0" long
        {0, 0, 44100, '.', "0:00.0 / 0:00.0", "0.0/0.0", "0:00.0"},
        {2 * 8000 * 59, 2 * 8000 * 60 - 2, 8000, '.', "0:59.0 / 1:00.0", "59.0/60.0", "0:59.0"},  // under a minute
        {2 * 8000 * 12, 2 * 8000 * 60, 8000, '.', "0:12 / 1:00", "0:12/1:00", "0:12"},  // a minute: whole seconds
        {2LL * 8000 * 3599, 2LL * 8000 * 3600, 8000, '.', "59:59 / 1:00:00", "59:59/1:00:00", "59:59"},
        {100, 50, 1, '.', "0:25.0 / 0:25.0", "25.0/25.0", "0:25.0"},  // never past the end
        {10, 50, 0, '.', "0:00 / 0:00", "0:00/0:00", "0:00"},  // no time at a rate that cannot play
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Played << " of " << c.Size << " at " << c.Rate);
        EXPECT_EQ(FinePlayPositionText(c.Played, c.Size, c.Rate, c.Sign), c.Fine);
        EXPECT_EQ(CompactPlayPositionText(c.Played, c.Size, c.Rate, c.Sign), c.Compact);
        EXPECT_EQ(FinePlayedText(c.Played, c.Size, c.Rate, c.Sign), c.PlayedAlone);
    }
}

TEST_F(ExtractPlayTest, APlayingSampleReadsTheFileItOpenedEvenWhenANewOneIsPutInItsPlace)
{
    TBankSampleStream stream(OpenSampleAt(dir / "b.raw", {6, 4, 11025, 0, 1}));
    uint8_t first[2];
    ASSERT_EQ(stream.Read(first, sizeof first), 2u);
    WriteBytes(dir / "new.raw", Pattern(10, 200));
    std::filesystem::rename(dir / "new.raw", dir / "b.raw");  // as a commit does
    uint8_t rest[8];
    ASSERT_EQ(stream.Read(rest, sizeof rest), 2u);
    EXPECT_EQ(stream.Read(rest, sizeof rest), 0u);
    EXPECT_EQ(TBytes({first[0], first[1], rest[0], rest[1]}), samples[2]);
    EXPECT_EQ(stream.SampleRate(), 11025);
    EXPECT_EQ(stream.Size(), 4);
}

// A sample played from part-way in is a stream of the rest, from a whole frame, that says where it starts.
TEST_F(ExtractPlayTest, ASampleStreamFromPartWayInReadsTheRestFromAWholeFrame)
{
    const struct {
        int64_t From;
        int64_t StartsAt;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {9, 4}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.From);
        TBankSampleStream stream(OpenSampleAt(dir / "b.raw", {6, 4, 11025, 0, 1}), c.From);
        EXPECT_EQ(stream.StartsAt(), c.StartsAt);
        EXPECT_EQ(stream.Size(), 4 - c.StartsAt);
        TBytes read(8);
        read.resize(stream.Read(read.data(), read.size()));
        EXPECT_EQ(read, TBytes(samples[2].begin() + c.StartsAt, samples[2].end()));
    }
}

TEST(WaveImageStreamTest, ReadsTheHeadersRateAndAsMuchAudioAsTheImageHoldsOfWhatItPromises)
{
    const TBytes audio = Pattern(10, 1);
    const auto withSize = [&](int32_t size) {
        TBytes image = CanonicalWav(audio, 8000);
        const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(size, 8000));
        std::copy(header.begin(), header.end(), image.begin());
        return image;
    };
    const struct {
        const char* What;
        TBytes Image;
        int64_t Size;
        int32_t Rate;
    } cases[] = {
        {"the whole audio", withSize(10), 10, 8000},
        {"less than is there", withSize(4), 4, 8000},
        {"more than is there", withSize(1000), 10, 8000},
        {"a negative size", withSize(-2), 0, 8000},
        {"a header cut short", TBytes(43, 0), 0, 0},
        {"nothing", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TWaveImageStream stream(c.Image);
        EXPECT_EQ(stream.Size(), c.Size);
        EXPECT_EQ(stream.SampleRate(), c.Rate);
        TBytes read;
        uint8_t block[3];
        while (const std::size_t got = stream.Read(block, sizeof block))
            read.insert(read.end(), block, block + got);
        EXPECT_EQ(read, TBytes(audio.begin(), audio.begin() + c.Size));
    }
}

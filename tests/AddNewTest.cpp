#include <gtest/gtest.h>

#include <filesystem>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "operations/AppendWave.h"
#include "operations/NewBank.h"
#include "soundfiles/SoundFileDecoder.h"
#include "soundfiles/WaveOnlyBuild.h"

namespace {

class AddNewTest : public ::testing::Test {
protected:

    void LoadBank(const std::string& path)
    {
        rig.Dialogs.Answers = {path};
        rig.Editor.Load();
        rig.Dialogs.Log.clear();
    }

    TTempDir dir;
    TEditorRig rig;
};

}  // namespace

TEST_F(AddNewTest, AddAppendsAudioAndARecordAndShowsItsRow)
{
    WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(4, 9), Pattern(2, 20)});
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(8, 100), 44100));
    LoadBank(dir / "b.raw");
    rig.Table.Select(1);
    rig.Dialogs.Answers = {dir / "new.wav"};
    rig.Editor.Add();

    EXPECT_EQ(rig.Dialogs.Log.at(0).Question, TFileQuestion::SoundToAdd);
    const TIndexRecord added{12, 8, 44100, 0, 1};
    TBytes data = Pattern(6, 0);
    for (const TBytes& part : {Pattern(4, 9), Pattern(2, 20), Pattern(8, 100)})
        data.insert(data.end(), part.begin(), part.end());
    EXPECT_EQ(ReadBytes(dir / "b.raw"), data);
    EXPECT_EQ(ReadIndexBytesTail(dir / "b.sdt"), EncodeRecords({added}));
    ASSERT_EQ(rig.Table.Count(), 4);
    EXPECT_EQ(rig.Table.CaptionOf(3), "Sound 4.wav");
    const int32_t expectedColumns[] = {8, 12, 44100, 0, 1};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(rig.Table.GetColumn(3, c), expectedColumns[c]) << c;
    EXPECT_EQ(rig.Table.SelectedRow(), 3);  // the row it made
}

TEST_F(AddNewTest, AddWithoutSelectionShowsNoDialog)
{
    WriteBank(dir / "b.raw", {Pattern(2, 0)});
    LoadBank(dir / "b.raw");
    rig.Editor.Add();
    EXPECT_TRUE(rig.Dialogs.Log.empty());
}

TEST_F(AddNewTest, NewThenLoadShowsTheSameRowAndAddFollowsIt)
{
    WriteBytes(dir / "one.wav", CanonicalWav(Pattern(10, 1), 22050));
    WriteBytes(dir / "two.wav", CanonicalWav(Pattern(4, 2), 8000));
    rig.Dialogs.Answers = {dir / "n.raw", dir / "one.wav"};
    rig.Editor.New();
    EXPECT_EQ(rig.Dialogs.Log.at(0).Question, TFileQuestion::NewBankDataFile);
    EXPECT_EQ(rig.Dialogs.Log.at(1).Question, TFileQuestion::NewBankFirstSound);
    EXPECT_TRUE(rig.Buttons.Enabled);
    EXPECT_TRUE(rig.Editor.CanChangeBank());
    EXPECT_EQ(rig.Editor.BankPath(), dir / "n.raw");
    ASSERT_EQ(rig.Table.Count(), 1);
    EXPECT_EQ(rig.Table.SelectedCount(), 0);
    const TIndexRecord first{0, 10, 22050, 0, 1};
    EXPECT_EQ(rig.Table.RecordAt(0), first);

    TEditorRig other;
    other.Dialogs.Answers = {dir / "n.raw"};
    other.Editor.Load();
    ASSERT_EQ(other.Table.Count(), 1);
    EXPECT_EQ(other.Table.RecordAt(0), first);

    rig.Table.Select(0);
    rig.Dialogs.Answers = {dir / "two.wav"};
    rig.Editor.Add();
    EXPECT_EQ(rig.Table.CaptionOf(1), "Sound 2.wav");
    EXPECT_EQ(rig.Table.RecordAt(1), (TIndexRecord{10, 4, 8000, 0, 1}));
}

TEST_F(AddNewTest, NewOverAnExistingBankLeavesOnlyTheNewSample)
{
    WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(4, 9)});
    WriteBytes(dir / "w.wav", CanonicalWav(Pattern(2, 7), 8000));
    EXPECT_EQ(NewBank({.Bank = dir / "b.raw", .Sounds = {dir / "w.wav"}}),
              std::vector<TIndexRecord>({{0, 2, 8000, 0, 1}}));
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Pattern(2, 7));
    EXPECT_EQ(ReadBytes(dir / "b.sdt"), EncodeRecords({{0, 2, 8000, 0, 1}}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "w.wav"}));
}

TEST_F(AddNewTest, NewFromTheDataFileItselfWorks)
{
    WriteBytes(dir / "b.raw", CanonicalWav(Pattern(6, 3), 16000));
    NewBank({.Bank = dir / "b.raw", .Sounds = {dir / "b.raw"}});
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Pattern(6, 3));
}

TEST_F(AddNewTest, FailedNewLeavesTheOldBankTableAndPath)
{
    WriteBank(dir / "b.raw", {Pattern(6, 0)});
    LoadBank(dir / "b.raw");
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    WriteBytes(dir / "bad.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '!', '!'});
    const std::pair<std::string, std::string> cases[] = {
        // libsndfile's reason, or the refusal of a build that reads WAV files only.
        {dir / "bad.wav",
         ReadsOtherSoundFiles() ? "Unsupported sound file: Format not recognised" : EnglishText(WaveOnlyMessage())},
        {dir / "missing.wav", "File not found"},
    };
    for (const auto& [wav, text] : cases) {
        rig.Dialogs.Answers = {dir / "b.raw", wav};
        try {
            rig.Editor.New();
            ADD_FAILURE() << wav;
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
        EXPECT_EQ(rig.Table.Count(), 1);
        EXPECT_EQ(rig.Editor.BankPath(), dir / "b.raw");
    }
    rig.Dialogs.Answers = {dir / "other.raw", dir / "bad.wav"};
    EXPECT_THROW(rig.Editor.New(), TBankError);
    EXPECT_EQ(rig.Editor.BankPath(), dir / "b.raw");
    EXPECT_FALSE(FileExists(dir / "other.raw"));
}

TEST_F(AddNewTest, NewInAMissingFolderIsAnInvalidFilename)
{
    WriteBytes(dir / "w.wav", CanonicalWav(Pattern(2, 7), 8000));
    try {
        NewBank({.Bank = dir / "nowhere/b.raw", .Sounds = {dir / "w.wav"}});
        FAIL();
    } catch (const TIoError& e) {
        EXPECT_EQ(e.Code(), IoCode::PathNotFound);
    }
}

TEST_F(AddNewTest, CancellingEitherQuestionOfNewChangesNothing)
{
    for (const auto& answers : {std::deque<std::optional<std::string>>{std::nullopt},
                                std::deque<std::optional<std::string>>{dir / "n.raw", std::nullopt}}) {
        TEditorRig fresh;
        fresh.Dialogs.Answers = answers;
        fresh.Editor.New();
        EXPECT_FALSE(fresh.Buttons.Enabled);
        EXPECT_FALSE(fresh.Editor.CanChangeBank());
        EXPECT_TRUE(dir.Names().empty());
    }
}

TEST_F(AddNewTest, AudioThatWouldPassTheTwoGigabyteLimitIsRefusedBeforeWriting)
{
    WriteBank(dir / "b.raw", {Pattern(4, 0)});
    std::filesystem::resize_file(dir / "b.raw", 2147483647 - 3);  // sparse
    const TBankSnapshot index{{}, ReadBytes(dir / "b.sdt")};
    WriteBytes(dir / "w.wav", CanonicalWav(Pattern(4, 0), 8000));
    try {
        AppendWave({.Bank = dir / "b.raw", .Sounds = {dir / "w.wav"}});
        FAIL();
    } catch (const TBankError& e) {
        EXPECT_EQ(std::string(e.what()), "The bank's data file would grow past its limit of 2147483647 bytes");
    }
    EXPECT_EQ(FileSize(dir / "b.raw"), 2147483647 - 3);
    EXPECT_EQ(ReadBytes(dir / "b.sdt"), index.Index);

    WriteBytes(dir / "fits.wav", CanonicalWav(Pattern(2, 0), 8000));
    EXPECT_EQ(AppendWave({.Bank = dir / "b.raw", .Sounds = {dir / "fits.wav"}}).back().Offset, 2147483647 - 3);
}

TEST_F(AddNewTest, NewOverABankOfOneSampleAsksFirst)
{
    WriteBank(dir / "b.raw", {Pattern(6, 0)});
    WriteBytes(dir / "w.wav", CanonicalWav(Pattern(2, 7), 8000));
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    rig.Dialogs.ReplaceBank = false;
    rig.Dialogs.Answers = {dir / "b.raw", dir / "w.wav"};
    rig.Editor.New();
    EXPECT_EQ(rig.Dialogs.BankQuestions, (std::vector<std::pair<std::string, int>>{{"b.raw", 1}}));
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
    EXPECT_FALSE(rig.Editor.CanChangeBank());

    rig.Dialogs.ReplaceBank = true;
    rig.Dialogs.Answers = {dir / "b.raw", dir / "w.wav"};
    rig.Editor.New();
    EXPECT_EQ(rig.Dialogs.BankQuestions.size(), 2u);
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Pattern(2, 7));
    EXPECT_EQ(rig.Editor.BankPath(), dir / "b.raw");
}

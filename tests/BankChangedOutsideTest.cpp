// The window's table is a view of the bank, not the truth: a command planned
// from rows that no longer match the index on disk is refused, the bank is
// left as the other program made it, and the table is loaded again.

#include <gtest/gtest.h>

#include <filesystem>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileStamp.h"
#include "operations/AppendWave.h"
#include "operations/ReplaceWave.h"
#include "operations/SetSampleValues.h"
#include "support/ReadIndex.h"

namespace {

const std::string kChanged = "The bank was changed by another program. It has been loaded again.";

class BankChangedOutside : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)});
        WriteBytes(dir / "in.wav", CanonicalWav(Pattern(10, 7), 8000));
        WriteBytes(dir / "outside.wav", CanonicalWav(Pattern(12, 150), 11025));
        rig.Dialogs.Answers = {dir / "b.raw"};
        rig.Editor.Load();
        rig.Table.Select(2);
    }

    std::string Failure(void (TEditor::*command)())
    {
        try {
            (rig.Editor.*command)();
        } catch (...) {
            return CurrentFailureMessage();
        }
        return "";
    }

    TTempDir dir;
    TEditorRig rig;
};

}  // namespace

TEST_F(BankChangedOutside, ChangesPlannedFromAStaleTableAreRefusedAndTheTableReloaded)
{
    const struct {
        const char* Name;
        std::function<void(const std::string& bank, const std::string& wav)> Outside;
        void (TEditor::*Command)();
    } cases[] = {
        {"Add after an outside Add", [](auto& b, auto& w) { AppendWave({.Bank = b, .Sounds = {w}}); }, &TEditor::Add},
        {"Replace after an outside Add", [](auto& b, auto& w) { AppendWave({.Bank = b, .Sounds = {w}}); },
         &TEditor::Replace},
        {"Replace after an outside Replace",
         [](auto& b, auto& w) { ReplaceSamples({.Bank = b, .Rows = {0}, .Sounds = {w}}); }, &TEditor::Replace},
        {"Extract of a sample moved outside",
         [](auto& b, auto& w) { ReplaceSamples({.Bank = b, .Rows = {0}, .Sounds = {w}}); }, &TEditor::Extract},
        {"Play of a sample moved outside",
         [](auto& b, auto& w) { ReplaceSamples({.Bank = b, .Rows = {0}, .Sounds = {w}}); }, &TEditor::Play},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        c.Outside(dir / "b.raw", dir / "outside.wav");
        const TBankSnapshot afterOutside = SnapshotBank(dir / "b.raw");
        rig.Dialogs.Answers = {dir / "in.wav"};
        if (c.Command == &TEditor::Extract)
            rig.Dialogs.Answers = {dir / "out.wav"};
        rig.Sound.Played.clear();

        EXPECT_EQ(Failure(c.Command), kChanged);
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), afterOutside);
        EXPECT_EQ(rig.Table.Records(), ReadIndex(dir / "b.sdt"));
        EXPECT_EQ(rig.Table.SelectedRow(), std::optional<int>(2));
        EXPECT_TRUE(rig.Sound.Played.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));

        // Loaded again, the same command goes through.
        rig.Dialogs.Answers = {c.Command == &TEditor::Extract ? dir / "out.wav" : dir / "in.wav"};
        EXPECT_EQ(Failure(c.Command), "");
        std::filesystem::remove(dir / "out.wav");
    }
}

TEST_F(BankChangedOutside, AnOutsideChangeToOtherRowsDoesNotStopExtractOrPlay)
{
    AppendWave({.Bank = dir / "b.raw", .Sounds = {dir / "outside.wav"}});
    rig.Dialogs.Answers = {dir / "out.wav"};
    EXPECT_EQ(Failure(&TEditor::Extract), "");
    EXPECT_EQ(ReadBytes(dir / "out.wav"), CanonicalWav(Pattern(4, 90), 22050));
    EXPECT_EQ(rig.Table.Count(), 3);  // not reloaded: nothing it shows was wrong
}

// The table reads its rows from the index as they are asked for: a row it
// never read, changed in place by another program since the Load, still
// makes a change planned from the table a stale one.
TEST_F(BankChangedOutside, ARowTheTableNeverReadChangedInPlaceStillRefusesTheChange)
{
    WriteBank(dir / "many.raw", std::vector<TBytes>(3000, Pattern(2, 0)));
    rig.Dialogs.Answers = {dir / "many.raw"};
    rig.Editor.Load();
    EXPECT_EQ(rig.Table.RecordAt(0).SampleRate, 22050);  // the first rows read, as a screen would
    const std::optional<TFileStamp> loaded = StampOf(dir / "many.sdt");

    SetSampleValues({.Bank = dir / "many.raw", .Rows = {2500}, .Values = {8000, std::nullopt, std::nullopt}});
    ASSERT_EQ(StampOf(dir / "many.sdt")->Inode, loaded->Inode);  // written where it lies
    const TBankSnapshot afterOutside = SnapshotBank(dir / "many.raw");
    const auto setLoopEnd = [&] {
        try {
            rig.Editor.SetValue(0, ESampleSetting::LoopEnd, 4);
        } catch (...) {
            return CurrentFailureMessage();
        }
        return std::string();
    };

    EXPECT_EQ(setLoopEnd(), kChanged);
    EXPECT_EQ(SnapshotBank(dir / "many.raw"), afterOutside);
    EXPECT_EQ(rig.Table.RecordAt(2500).SampleRate, 8000);  // loaded again

    // Loaded again, the same change goes through.
    EXPECT_EQ(setLoopEnd(), "");
    EXPECT_EQ(ReadIndex(dir / "many.sdt")[0].LoopEnd, 4);
    EXPECT_EQ(ReadIndex(dir / "many.sdt")[2500].SampleRate, 8000);
}

TEST_F(BankChangedOutside, AddRefusesAnIndexWithAPartialLastRecord)
{
    TBytes index = ReadBytes(dir / "b.sdt");
    index.resize(index.size() + 7, 0xEE);
    WriteBytes(dir / "b.sdt", index);
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    try {
        AppendWave({.Bank = dir / "b.raw", .Sounds = {dir / "in.wav"}});
        ADD_FAILURE() << "added after a partial record";
    } catch (const TIoError& e) {
        EXPECT_EQ(std::string(e.what()), "Read beyond end of file");
        EXPECT_EQ(e.Path(), dir / "b.sdt");
    }
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
}

TEST_F(BankChangedOutside, NewGivesANameTypedWithoutExtensionTheDataFileExtension)
{
    rig.Dialogs.Answers = {dir / "fresh", dir / "in.wav"};
    rig.Editor.New();
    EXPECT_EQ(rig.Editor.BankPath(), dir / "fresh.raw");
    EXPECT_EQ(ReadBytes(dir / "fresh.raw"), Pattern(10, 7));
    EXPECT_EQ(ReadBytes(dir / "fresh.sdt").size(), 20u);
}

#include <gtest/gtest.h>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"

namespace {

class LoadTest : public ::testing::Test {
protected:
    TTempDir dir;
    TEditorRig rig;
};

}  // namespace

TEST_F(LoadTest, FillsTheTableFromTheIndex)
{
    const auto records = WriteBank(dir / "b.raw", {Pattern(4, 0), Pattern(6, 1), Pattern(2, 2)});
    rig.Dialogs.Answers = {dir / "b.raw"};
    rig.Editor.Load();

    ASSERT_EQ(rig.Dialogs.Log.size(), 1u);
    EXPECT_EQ(rig.Dialogs.Log[0].Question, TFileQuestion::BankToLoad);
    EXPECT_EQ(rig.Dialogs.Log[0].FileName, "");
    EXPECT_EQ(rig.Editor.BankPath(), dir / "b.raw");
    EXPECT_TRUE(rig.Buttons.Enabled);
    EXPECT_TRUE(rig.Editor.CanChangeBank());
    ASSERT_EQ(rig.Table.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rig.Table.CaptionOf(k), "Sound " + std::to_string(k + 1) + ".wav");
        EXPECT_EQ(rig.Table.RecordAt(k), records[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(rig.Table.SelectedCount(), 0);
}

TEST_F(LoadTest, CancelLeavesEverythingAsItWas)
{
    WriteBank(dir / "b.raw", {Pattern(4, 0)});
    rig.Dialogs.Answers = {dir / "b.raw"};
    rig.Editor.Load();
    rig.Table.Select(0);
    TRecordingButtons fresh;
    // A second editor on the same table and dialogs but with buttons of its own: its cancelled
    // Load must neither enable them nor disturb the rows the first editor put there.
    TEditor other(rig.Table, rig.Dialogs, fresh, rig.Player);

    rig.Dialogs.Answers = {std::nullopt};
    other.Load();
    EXPECT_FALSE(fresh.Enabled);
    EXPECT_FALSE(other.CanChangeBank());
    EXPECT_EQ(rig.Table.Count(), 1);
    EXPECT_EQ(rig.Table.SelectedRow(), 0);
    EXPECT_EQ(rig.Editor.BankPath(), dir / "b.raw");
}

TEST_F(LoadTest, FailingIndexLeavesAnEmptyTableWithButtonsEnabledAndThePathSet)
{
    WriteBank(dir / "good.raw", {Pattern(4, 0)});
    // 27 bytes are one whole record of 20 and 7 bytes of a second, so reading runs out inside a
    // record.
    TBytes partial(27, 0);
    WriteBytes(dir / "partial.sdt", partial);
    const std::pair<std::string, std::string> cases[] = {
        {dir / "partial.raw", "Read beyond end of file"},
        {dir / "noindex.raw", "File not found"},
        {dir / "no-folder/b.raw", "Invalid filename"},
    };
    for (const auto& [path, text] : cases) {
        TEditorRig fresh;
        // The good bank is loaded first, so that the empty table afterwards shows its row was
        // cleared.
        fresh.Dialogs.Answers = {dir / "good.raw", path};
        fresh.Editor.Load();
        ASSERT_EQ(fresh.Table.Count(), 1);
        try {
            fresh.Editor.Load();
            ADD_FAILURE() << path << " loaded";
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(fresh.Table.Count(), 0) << path;
        EXPECT_TRUE(fresh.Buttons.Enabled);
        EXPECT_TRUE(fresh.Editor.CanChangeBank()) << path;
        EXPECT_EQ(fresh.Editor.BankPath(), path);
    }
}

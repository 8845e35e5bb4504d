// Which of the window's commands can act, as the editor's state says: before
// any bank, with a bank and no row selected, on the first, a middle and the
// last row, while a command runs, with a step to undo and to redo, for an
// empty bank and for one whose index failed to read.

#include <gtest/gtest.h>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankPath.h"
#include "operations/CommandState.h"

namespace {

class CommandStateTest : public ::testing::Test {
protected:
    TCommandState Now(bool commandRunning = false) const { return rig.Editor.CommandState(commandRunning); }

    TTempDir dir;
    TEditorRig rig;
};

TEST_F(CommandStateTest, BeforeAnyBankOnlyLoadAndNewCanAct)
{
    const TCommandState state = Now();
    EXPECT_TRUE(state.ChooseBank());
    EXPECT_FALSE(state.SampleCommands());
    EXPECT_FALSE(state.RowCommands());
    EXPECT_FALSE(state.AddSound());
    EXPECT_FALSE(state.EditRow());
    EXPECT_FALSE(state.MoveUp());
    EXPECT_FALSE(state.MoveDown());
    EXPECT_FALSE(state.WholeBank());
    EXPECT_FALSE(state.Drop());
    EXPECT_FALSE(state.Undo());
    EXPECT_FALSE(state.Redo());
}

TEST_F(CommandStateTest, ARowsCommandsNeedItSelectedAndMovesStopAtTheEnds)
{
    WriteBank(dir / "b.raw", {Pattern(4, 0), Pattern(6, 1), Pattern(2, 2)});
    rig.Editor.LoadBank(dir / "b.raw");

    TCommandState state = Now();
    EXPECT_TRUE(state.ChooseBank());
    EXPECT_TRUE(state.SampleCommands());
    EXPECT_TRUE(state.AddSound());
    EXPECT_TRUE(state.WholeBank());
    EXPECT_TRUE(state.Drop());
    EXPECT_FALSE(state.RowCommands());
    EXPECT_FALSE(state.EditRow());
    EXPECT_FALSE(state.MoveUp());
    EXPECT_FALSE(state.MoveDown());

    const struct {
        int Row;
        bool Up;
        bool Down;
    } rows[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Row);
        rig.Table.Select(row.Row);
        state = Now();
        EXPECT_EQ(state.SelectedRow, row.Row);
        EXPECT_TRUE(state.RowCommands());
        EXPECT_TRUE(state.EditRow());
        EXPECT_EQ(state.MoveUp(), row.Up);
        EXPECT_EQ(state.MoveDown(), row.Down);
    }
}

TEST_F(CommandStateTest, NothingIsDroppedWhileACommandRunsButTheRestStays)
{
    WriteBank(dir / "b.raw", {Pattern(4, 0)});
    rig.Editor.LoadBank(dir / "b.raw");
    rig.Table.Select(0);

    const TCommandState running = Now(true);
    EXPECT_FALSE(running.Drop());
    EXPECT_TRUE(running.RowCommands());
    EXPECT_TRUE(running.EditRow());
    EXPECT_TRUE(running.WholeBank());
}

TEST_F(CommandStateTest, UndoAndRedoCarryTheStepTheyWouldTake)
{
    WriteBank(dir / "b.raw", {Pattern(4, 0), Pattern(6, 1)});
    rig.Editor.LoadBank(dir / "b.raw");
    rig.Editor.SetValue(1, ESampleSetting::Rate, 11025);

    TCommandState state = Now();
    EXPECT_TRUE(state.Undo());
    EXPECT_FALSE(state.Redo());
    ASSERT_TRUE(state.UndoStep);
    EXPECT_EQ(EnglishText(*state.UndoStep), "Set sample rate of sound 2");

    rig.Editor.Undo();
    state = Now();
    EXPECT_FALSE(state.Undo());
    EXPECT_TRUE(state.Redo());
    EXPECT_EQ(state.RedoStep, rig.Editor.History().RedoStep());
}

TEST_F(CommandStateTest, AnEmptyBankTakesASoundButNoWholeBankCommand)
{
    WriteBytes(dir / "e.raw", {});
    WriteBytes(IndexPathOf(dir / "e.raw"), {});
    rig.Editor.LoadBank(dir / "e.raw");

    const TCommandState state = Now();
    EXPECT_EQ(state.Rows, 0);
    EXPECT_TRUE(state.SampleCommands());
    EXPECT_TRUE(state.AddSound());
    EXPECT_FALSE(state.WholeBank());
    EXPECT_FALSE(state.RowCommands());
}

// As the buttons were: a bank chosen whose index then failed to read still opens the sample commands.
TEST_F(CommandStateTest, ABankWhoseIndexFailedToReadStillOpensTheSampleCommands)
{
    WriteBytes(dir / "noindex.raw", Pattern(4, 0));
    EXPECT_ANY_THROW(rig.Editor.LoadBank(dir / "noindex.raw"));

    const TCommandState state = Now();
    EXPECT_TRUE(state.BankLoaded);
    EXPECT_TRUE(rig.Buttons.Enabled);
    EXPECT_TRUE(state.SampleCommands());
    EXPECT_TRUE(state.AddSound());
    EXPECT_FALSE(state.WholeBank());
}

}  // namespace

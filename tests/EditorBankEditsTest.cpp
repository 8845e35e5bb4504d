// The editor's Delete, Move, Insert and Set: what each asks, the table it
// leaves (the bank as read again), its selection, and one Undo step each
// that puts both bank files back byte for byte, with Redo doing it again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankPath.h"
#include "operations/BankCommands.h"
#include "operations/DeleteSamples.h"
#include "operations/OpenBank.h"

namespace {

// A step in English, or "" for none.
std::string Named(const std::optional<TUndoStep>& step)
{
    return step ? EnglishText(*step) : std::string();
}

class EditorBankEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)});
        WriteBytes(dir / "a.wav", CanonicalWav(Pattern(10, 7), 8000));
        WriteBytes(dir / "c.wav", CanonicalWav(Pattern(2, 170), 16000));
        rig = std::make_unique<TEditorRig>();
        rig->Dialogs.Answers = {dir / "b.raw"};
        rig->Editor.Load();
    }

    void ExpectTableIsBank() const { EXPECT_EQ(rig->Table.Records(), LoadBankRecords(dir / "b.raw")); }

    TTempDir dir;
    std::unique_ptr<TEditorRig> rig;
};

// A request for `command` on the three-sample bank, with what it needs: rows
// of the bank, a.wav or c.wav for each sound file, a loop end to store.
TChangeRequest RequestNeededBy(const TBankCommand& command, const TTempDir& dir)
{
    TChangeRequest request;
    switch (command.Needs.Rows) {
    case ERowsNeeded::None:
        break;
    case ERowsNeeded::One:
    case ERowsNeeded::Place:
        request.Rows = {1};
        break;
    case ERowsNeeded::Several:
    case ERowsNeeded::FromTo:
        request.Rows = {2, 0};
        break;
    }
    switch (command.Needs.Sounds) {
    case ESoundsNeeded::None:
        break;
    case ESoundsNeeded::One:
    case ESoundsNeeded::EachApart:
        request.Sounds = {dir / "a.wav"};
        break;
    case ESoundsNeeded::Several:
        request.Sounds = {dir / "a.wav", dir / "c.wav"};
        break;
    case ESoundsNeeded::OnePerRow:
        request.Sounds.assign(request.Rows.size(), dir / "c.wav");
        break;
    }
    if (command.Needs.Values)
        request.Values.LoopEnd = -9;
    return request;
}

struct TEditorCase {
    const char* Name;
    std::function<void(TEditorRig&, const TTempDir&)> Run;
    std::string UndoLabel;
    int RowsAfter;
    std::optional<int> SelectedAfter;
};

}  // namespace

TEST_F(EditorBankEdits, EachCommandIsOneUndoStepAndRedoDoesItAgain)
{
    const TEditorCase cases[] = {
        {"delete the middle",
         [](TEditorRig& r, const TTempDir&) {
             r.Table.Select(1);
             r.Editor.DeleteSelected();
         },
         "Delete sound 2", 2, 1},
        {"delete the last", [](TEditorRig& r, const TTempDir&) { r.Editor.DeleteRow(2); }, "Delete sound 3", 2, 1},
        {"move down",
         [](TEditorRig& r, const TTempDir&) {
             r.Table.Select(0);
             r.Editor.MoveSelected(+1);
         },
         "Move sound 1", 3, 1},
        {"drag the last to the first", [](TEditorRig& r, const TTempDir&) { r.Editor.MoveRowToGap(2, 0); },
         "Move sound 3", 3, 0},
        {"drag the first below the rows", [](TEditorRig& r, const TTempDir&) { r.Editor.MoveRowToGap(0, 3); },
         "Move sound 1", 3, 2},
        {"drag the first between the other two", [](TEditorRig& r, const TTempDir&) { r.Editor.MoveRowToGap(0, 2); },
         "Move sound 1", 3, 1},
        {"insert two files",
         [](TEditorRig& r, const TTempDir& d) {
             r.Editor.InsertFiles(1, {d / "a.wav", d / "c.wav"});
         },
         "Insert sounds 2-3", 5, 1},
        {"insert before the selected row",
         [](TEditorRig& r, const TTempDir& d) {
             r.Table.Select(2);
             r.Dialogs.Answers = {d / "a.wav"};
             r.Editor.InsertBeforeSelected();
         },
         "Insert sound 3", 4, 2},
        {"set the loop end", [](TEditorRig& r, const TTempDir&) { r.Editor.SetValue(1, ESampleSetting::LoopEnd, -9); },
         "Set loop end of sound 2", 3, std::nullopt},
        {"set the rate", [](TEditorRig& r, const TTempDir&) { r.Editor.SetValue(0, ESampleSetting::Rate, 96000); },
         "Set sample rate of sound 1", 3, std::nullopt},
    };
    for (const TEditorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        const TBankSnapshot before = SnapshotBank(dir / "b.raw");
        c.Run(*rig, dir);
        const TBankSnapshot after = SnapshotBank(dir / "b.raw");
        EXPECT_NE(after, before);
        EXPECT_EQ(rig->Table.Count(), c.RowsAfter);
        if (c.SelectedAfter) {
            EXPECT_EQ(rig->Table.SelectedRow(), c.SelectedAfter);
        }
        ExpectTableIsBank();
        EXPECT_EQ(Named(rig->Editor.History().UndoStep()), c.UndoLabel);

        rig->Editor.Undo();
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
        ExpectTableIsBank();
        EXPECT_EQ(Named(rig->Editor.History().RedoStep()), c.UndoLabel);
        rig->Editor.Redo();
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), after);
        ExpectTableIsBank();
    }
}

// Every change the bank takes, run by the editor from its row alone: one Undo
// step, as its row names it, the table the bank, the row its step names
// selected; Undo puts the bank back, Redo does it again.
TEST_F(EditorBankEdits, EveryRegisteredChangeRunsFromItsRowAsOneUndoStep)
{
    for (const TBankCommand& command : BankCommands()) {
        SCOPED_TRACE(command.Name);
        SetUp();
        const TChangeRequest request = RequestNeededBy(command, dir);
        const TBankSnapshot before = SnapshotBank(dir / "b.raw");
        rig->Editor.RunChange(command, request);
        const TBankSnapshot after = SnapshotBank(dir / "b.raw");
        EXPECT_NE(after, before);
        ExpectTableIsBank();
        const TUndoStep step = command.Step(request, 3);
        EXPECT_EQ(rig->Editor.History().UndoStep(), step);
        if (command.Effect == ERowEffect::Adds || command.Effect == ERowEffect::Moves) {
            EXPECT_EQ(rig->Table.SelectedRow(),
                      command.Effect == ERowEffect::Adds ? step.FirstRow : request.Rows.at(1));
        }

        rig->Editor.Undo();
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
        ExpectTableIsBank();
        rig->Editor.Redo();
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), after);
        ExpectTableIsBank();
    }
}

TEST_F(EditorBankEdits, DeleteAsksFirstAndNoKeepsTheBank)
{
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    rig->Dialogs.DeleteSample = false;
    rig->Table.Select(0);
    rig->Editor.DeleteSelected();
    EXPECT_EQ(rig->Dialogs.DeleteQuestions, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
    EXPECT_EQ(rig->Editor.History().UndoStep(), std::nullopt);
}

TEST(DeleteQuestion, NamesTheSampleAndTheRenumbering)
{
    EXPECT_EQ(EnglishText(TDeleteQuestion{3, 9}), "Delete Sound 3.wav? Sounds 4-9 become 3-8.");
    EXPECT_EQ(EnglishText(TDeleteQuestion{8, 9}), "Delete Sound 8.wav? Sound 9 becomes 8.");
    EXPECT_EQ(EnglishText(TDeleteQuestion{9, 9}), "Delete Sound 9.wav?");
}

TEST_F(EditorBankEdits, NothingToDoIsNoUndoStep)
{
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    rig->Table.Select(0);
    rig->Editor.MoveSelected(-1);  // already first
    rig->Editor.MoveRow(1, 1);
    rig->Editor.MoveRowToGap(1, 1);  // dropped just above itself
    rig->Editor.MoveRowToGap(1, 2);  // and just below
    rig->Editor.SetValue(0, ESampleSetting::LoopEnd, 1);  // its value already
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
    EXPECT_EQ(rig->Editor.History().UndoStep(), std::nullopt);
}

TEST_F(EditorBankEdits, AStaleTableIsRefusedAndReloaded)
{
    // Another program appends a sample behind the editor's back.
    WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90), Pattern(2, 1)});
    const TBankSnapshot changed = SnapshotBank(dir / "b.raw");
    EXPECT_THROW(rig->Editor.MoveRow(0, 1), TBankError);
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), changed);
    EXPECT_EQ(rig->Table.Count(), 4);
}

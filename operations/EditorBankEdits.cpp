// The editor's commands that edit the bank itself: delete, move, insert and
// set, and the way every change runs (RunChange). Each is planned from the
// table, refused when the bank no longer matches it, and one step of the undo
// history.

#include "operations/Editor.h"

#include <algorithm>
#include <optional>

#include "operations/BankCommands.h"

void TEditor::RunChange(const TBankCommand& command, TChangeRequest request)
{
    if (bankPath_.empty())
        return;
    request.Bank = bankPath_;
    if (!request.Progress)
        request.Progress = progress_;
    OnCurrentBank([&] {
        const int samples = table_.Count();
        const TUndoStep step = command.Step(request, samples);
        history_.Record(step, [&](IBeforeImageKeeper* keeper) {
            request.Keeper = keeper;
            request.Expected = &table_.Records();
            FollowChange(command, request, step, command.Run(request));
        });
    });
}

void TEditor::FollowChange(const TBankCommand& command, const TChangeRequest& request, const TUndoStep& step,
                           std::vector<TIndexRecord> records)
{
    const int row = step.FirstRow;
    const int samples = table_.Count();
    switch (command.Effect) {
    case ERowEffect::Adds:
        // Rows added at the end are appended to the list; anywhere else the list is made anew.
        if (command.Needs.Rows == ERowsNeeded::None)
            table_.AddRecords(std::vector<TIndexRecord>(records.begin() + samples, records.end()));
        else
            table_.Reset(std::move(records), false);
        table_.Select(row);
        break;
    case ERowEffect::Deletes: {
        const int count = static_cast<int>(records.size());
        table_.Reset(std::move(records), false);
        // The row that took its place, or the new last one.
        table_.Select(count == 0 ? std::nullopt : std::optional<int>(std::min(row, count - 1)));
        break;
    }
    case ERowEffect::Moves:
        table_.SetRecords(std::move(records));
        table_.Select(request.Rows.at(1));
        break;
    case ERowEffect::Changes:
        table_.SetRecords(std::move(records));
        break;
    case ERowEffect::Remakes:
        table_.Reset(std::move(records), false);
        break;
    }
}

void TEditor::DeleteSelected()
{
    if (const auto row = table_.SelectedRow())
        DeleteRow(*row);
}

void TEditor::DeleteRow(int row)
{
    if (!IsSampleRow(row) || !dialogs_.AskToDeleteSample({row + 1, table_.Count()}))
        return;
    RunChange(BankCommand("delete"), {.Rows = {row}});
}

void TEditor::MoveRow(int from, int to)
{
    if (!IsSampleRow(from) || !IsSampleRow(to) || from == to)
        return;
    RunChange(BankCommand("move"), {.Rows = {from, to}});
}

// For row 2, gaps 2 and 3 both come out as row 2, which MoveRow ignores; gap 5 becomes row 4.
void TEditor::MoveRowToGap(int from, int gap)
{
    // Taking the row out closes its own place: the gaps after it shift up by one.
    MoveRow(from, gap > from ? gap - 1 : gap);
}

void TEditor::MoveSelected(int by)
{
    if (const auto row = table_.SelectedRow())
        MoveRow(*row, *row + by);
}

void TEditor::InsertFiles(int before, const std::vector<std::string>& soundPaths)
{
    if (bankPath_.empty() || soundPaths.empty() || before < 0 || before > table_.Count())
        return;
    RunChange(BankCommand("insert"), {.Rows = {before}, .Sounds = soundPaths});
}

void TEditor::InsertBeforeSelected()
{
    // Gives the row together with the file, so the insertion uses the row that the question was
    // about; the dialog gets its number counted from 1.
    const auto chosen = FileForSelectedRow(
        [&](int row) { return dialogs_.ChooseFile(TFileQuestion::SoundToInsert, row + 1); });
    if (chosen)
        InsertFiles(chosen->first, {chosen->second});
}

void TEditor::SetValue(int row, ESampleSetting setting, int32_t value)
{
    if (!IsSampleRow(row))
        return;
    TSampleSettings settings;
    (setting == ESampleSetting::Rate        ? settings.Rate
     : setting == ESampleSetting::LoopStart ? settings.LoopStart
                                            : settings.LoopEnd) = value;
    if (settings.AppliedTo(table_.RecordAt(row)) == table_.RecordAt(row))
        return;
    RunChange(BankCommand("set"), {.Rows = {row}, .Values = settings});
}

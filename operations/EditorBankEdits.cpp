// The editor's commands that edit the bank itself: delete, move, insert and
// set. Each is planned from the table, refused when the bank no longer
// matches it, and one step of the undo history.

#include "operations/Editor.h"

#include <algorithm>
#include <optional>

#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/SetSampleValues.h"

namespace {

TUndoStepKind SetStepKind(ESampleSetting setting)
{
    switch (setting) {
    case ESampleSetting::Rate:
        return TUndoStepKind::SetSampleRate;
    case ESampleSetting::LoopStart:
        return TUndoStepKind::SetLoopStart;
    case ESampleSetting::LoopEnd:
        return TUndoStepKind::SetLoopEnd;
    }
    return TUndoStepKind::SetSampleRate;
}

}  // namespace

void TEditor::DeleteSelected()
{
    if (const auto row = table_.SelectedRow())
        DeleteRow(*row);
}

void TEditor::DeleteRow(int row)
{
    if (!IsSampleRow(row) || !dialogs_.AskToDeleteSample({row + 1, table_.Count()}))
        return;
    OnCurrentBank([&] {
        history_.Record({TUndoStepKind::DeleteSound, row}, [&](IBeforeImageKeeper* keeper) {
            std::vector<TIndexRecord> records = DeleteSamples(bankPath_, {row}, &table_.Records(), progress_, keeper);
            const int count = static_cast<int>(records.size());
            table_.Reset(std::move(records), false);
            // The row that took its place, or the new last one.
            table_.Select(count == 0 ? std::nullopt : std::optional<int>(std::min(row, count - 1)));
        });
    });
}

void TEditor::MoveRow(int from, int to)
{
    if (!IsSampleRow(from) || !IsSampleRow(to) || from == to)
        return;
    OnCurrentBank([&] {
        history_.Record({TUndoStepKind::MoveSound, from}, [&](IBeforeImageKeeper* keeper) {
            table_.SetRecords(MoveSample(bankPath_, from, to, &table_.Records(), progress_, keeper));
            table_.Select(to);
        });
    });
}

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
    const int last = before + static_cast<int>(soundPaths.size()) - 1;
    OnCurrentBank([&] {
        history_.Record(InsertStep(before, last), [&](IBeforeImageKeeper* keeper) {
            table_.Reset(
                InsertSamples(bankPath_, before, soundPaths, progress_, &table_.Records(), kKeepFileRate, keeper),
                false);
            table_.Select(before);
        });
    });
}

void TEditor::InsertBeforeSelected()
{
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
    OnCurrentBank([&] {
        history_.Record({SetStepKind(setting), row}, [&](IBeforeImageKeeper* keeper) {
            table_.SetRecords(SetSampleValues(bankPath_, row, settings, &table_.Records(), keeper));
        });
    });
}

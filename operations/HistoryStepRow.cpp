#include "operations/HistoryStepRow.h"

#include <algorithm>

namespace {

// Whether the step names a sample, and so a row to show.
bool NamesASample(TUndoStepKind kind)
{
    switch (kind) {
    case TUndoStepKind::NewBank:
    case TUndoStepKind::ReplaceFromFolder:
        return false;
    case TUndoStepKind::AddSound:
    case TUndoStepKind::ReplaceSound:
    case TUndoStepKind::InsertSounds:
    case TUndoStepKind::DeleteSound:
    case TUndoStepKind::MoveSound:
    case TUndoStepKind::SetSampleRate:
    case TUndoStepKind::SetLoopStart:
    case TUndoStepKind::SetLoopEnd:
        return true;
    }
    return false;
}

}  // namespace

std::optional<int> RowShownAfterStep(const TUndoStep& step, bool undone, int rowCount)
{
    if (!NamesASample(step.Kind) || step.FirstRow < 0 || rowCount <= 0)
        return std::nullopt;
    const bool made = step.Kind == TUndoStepKind::AddSound || step.Kind == TUndoStepKind::InsertSounds;
    // An added row undone is gone; a move redone is not said where it went.
    if ((made && undone) || (step.Kind == TUndoStepKind::MoveSound && !undone))
        return std::nullopt;
    int row = step.FirstRow;
    // A delete redone: the row that took its place, or the new last one.
    if (step.Kind == TUndoStepKind::DeleteSound && !undone)
        row = std::min(row, rowCount - 1);
    if (row >= rowCount)
        return std::nullopt;
    return row;
}

#include "transactions/UndoStep.h"

#include <string_view>
#include <vector>

#include "bank/Message.h"

namespace {

// The shape of the step's English, "%1" for its first sample, "%2" for the last.
std::string_view ShapeOf(const TUndoStep& step)
{
    switch (step.Kind) {
    case TUndoStepKind::NewBank:
        return "New bank";
    case TUndoStepKind::AddSound:
        return "Add sound %1";
    case TUndoStepKind::ReplaceSound:
        return "Replace sound %1";
    case TUndoStepKind::ReplaceFromFolder:
        return "Replace from folder";
    case TUndoStepKind::InsertSounds:
        return step.LastRow == step.FirstRow ? "Insert sound %1" : "Insert sounds %1-%2";
    case TUndoStepKind::DeleteSound:
        return "Delete sound %1";
    case TUndoStepKind::MoveSound:
        return "Move sound %1";
    case TUndoStepKind::SetSampleRate:
        return "Set sample rate of sound %1";
    case TUndoStepKind::SetLoopStart:
        return "Set loop start of sound %1";
    case TUndoStepKind::SetLoopEnd:
        return "Set loop end of sound %1";
    }
    return {};
}

}  // namespace

TUndoStep InsertStep(int firstRow, int lastRow)
{
    return {TUndoStepKind::InsertSounds, firstRow, lastRow};
}

std::string EnglishText(const TUndoStep& step)
{
    return WithParts(ShapeOf(step), {std::to_string(step.FirstRow + 1), std::to_string(step.LastRow + 1)});
}

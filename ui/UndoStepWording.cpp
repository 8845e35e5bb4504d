#include "ui/UndoStepWording.h"

#include <string>

#include <QCoreApplication>

#include "bank/Message.h"

namespace {

// The step's shape: "sound %1" is its first sample, "%2" the last one inserted.
const char* ShapeOf(const TUndoStep& step)
{
    switch (step.Kind) {
    case TUndoStepKind::NewBank:
        return QT_TRANSLATE_NOOP("UndoStep", "New bank");
    case TUndoStepKind::AddSound:
        return QT_TRANSLATE_NOOP("UndoStep", "Add sound %1");
    case TUndoStepKind::ReplaceSound:
        return QT_TRANSLATE_NOOP("UndoStep", "Replace sound %1");
    case TUndoStepKind::ReplaceFromFolder:
        return QT_TRANSLATE_NOOP("UndoStep", "Replace from folder");
    case TUndoStepKind::InsertSounds:
        return step.LastRow == step.FirstRow ? QT_TRANSLATE_NOOP("UndoStep", "Insert sound %1")
                                             : QT_TRANSLATE_NOOP("UndoStep", "Insert sounds %1-%2");
    case TUndoStepKind::DeleteSound:
        return QT_TRANSLATE_NOOP("UndoStep", "Delete sound %1");
    case TUndoStepKind::MoveSound:
        return QT_TRANSLATE_NOOP("UndoStep", "Move sound %1");
    case TUndoStepKind::SetSampleRate:
        return QT_TRANSLATE_NOOP("UndoStep", "Set sample rate of sound %1");
    case TUndoStepKind::SetLoopStart:
        return QT_TRANSLATE_NOOP("UndoStep", "Set loop start of sound %1");
    case TUndoStepKind::SetLoopEnd:
        return QT_TRANSLATE_NOOP("UndoStep", "Set loop end of sound %1");
    }
    return "";
}

}  // namespace

QString UndoStepText(const TUndoStep& step)
{
    const QString shape = QCoreApplication::translate("UndoStep", ShapeOf(step));
    return QString::fromStdString(
        WithParts(shape.toStdString(), {std::to_string(step.FirstRow + 1), std::to_string(step.LastRow + 1)}));
}

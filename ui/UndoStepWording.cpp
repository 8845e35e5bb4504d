#include "ui/UndoStepWording.h"

#include <QCoreApplication>

#include "ui/NumberedText.h"

namespace {

// As the editor names its steps (operations/Editor*.cpp); "sound N" is sample N.
const char* const kStepShapes[] = {
    QT_TRANSLATE_NOOP("UndoStep", "New bank"),
    QT_TRANSLATE_NOOP("UndoStep", "Add sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Replace sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Replace from folder"),
    QT_TRANSLATE_NOOP("UndoStep", "Insert sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Insert sounds %1-%2"),
    QT_TRANSLATE_NOOP("UndoStep", "Delete sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Move sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Set sample rate of sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Set loop start of sound %1"),
    QT_TRANSLATE_NOOP("UndoStep", "Set loop end of sound %1"),
};

}  // namespace

QString UndoStepText(const std::string& step)
{
    return TranslatedNumberedText("UndoStep", kStepShapes, step);
}

std::span<const char* const> UndoStepShapes()
{
    return kStepShapes;
}

#pragma once
// An Undo step's name in the user's language, worded from its kind
// (transactions/UndoStep.h): "Replace sound 3", "Insert sounds 2-4", "Set loop
// end of sound 2"; without a catalogue as EnglishText() says it.

#include <QString>

#include "transactions/UndoStep.h"

QString UndoStepText(const TUndoStep& step);

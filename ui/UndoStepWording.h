#pragma once
// An Undo step's name in the user's language. The editor names its steps in
// English ("Replace sound 3", "Insert sounds 2-4", "Set loop end of sound 2");
// the window knows their shapes (NumberedText.h) and words them again.

#include <span>
#include <string>

#include <QString>

QString UndoStepText(const std::string& step);

// The shapes of the steps' names.
std::span<const char* const> UndoStepShapes();

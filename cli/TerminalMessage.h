#pragma once
// How soundbank words what is made below it, from its kind, in English. A
// failure is "FILE: reason", with FILE as the user typed it (TypedPaths.h):
// a message that names a file in its text names it in front instead ("b.sdt:
// The data file is its own index file"); the others read as EnglishText()
// says them. Also why replace-all left a file out.

#include <string>

#include "bank/Message.h"
#include "operations/ReplaceAllFiles.h"

// Without the closing full stop.
std::string TerminalText(const TMessage& message);

// "the bank has no sample 9", "the name for sample 1 is "Sound 1.wav"", ...
std::string SkipReasonText(const TSkippedWave& skipped);

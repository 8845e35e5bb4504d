#pragma once
// How soundbank words what is made below it from its kind, in English: why
// replace-all left a file out.

#include <string>

#include "operations/ReplaceAllFiles.h"

// "the bank has no sample 9", "the name for sample 1 is "Sound 1.wav"", ...
std::string SkipReasonText(const TSkippedWave& skipped);

#pragma once
// The BANK of a command line, looked at before the command runs: what cannot
// be a bank is refused in words that say why, and the bank is remembered as
// typed, for a failure to name its files so (TypedPaths.h).

#include <string>

// Throws, naming `typed`, for "-" (standard input) and for a folder; both
// are failures (exit status 1), as they were when they failed later.
void PrepareBankArgument(const std::string& typed);

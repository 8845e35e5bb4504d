#pragma once
// A sound file given as "-": standard input, copied in blocks to a nameless
// scratch file beside the bank (on Windows to one in the system's temporary
// folder) before anything reads it, because decoders seek. Memory stays one
// block whatever the length; the copy goes with the process.

#include <optional>
#include <string>
#include <vector>

#include "bank/FileSteps.h"

inline constexpr const char* kStandardStream = "-";

class TStandardInputSound {
public:
    // Replaces a "-" among `paths` by a path that reads the copy; TUsageError
    // for more than one "-", as standard input can be read only once.
    TStandardInputSound(const std::string& bank, std::vector<std::string>& paths);

private:
    std::optional<TFile> scratch_;
};

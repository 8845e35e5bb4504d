#pragma once
// soundbank's commands, one row each: what the parser builds, the help shows,
// the bash completion is made from and the manual's synopsis is checked
// against. A new command is a procedure in operations/, a runner in
// Commands.h and a row in CommandTable.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operations/SoundOutput.h"

// What the command line gave, filled in by the parser.
struct TCommandValues {
    std::string Bank;
    std::string SampleNumber;  // as typed: the runner checks it against the bank
    std::string Path;  // a sound file to read, or the file to write
    std::vector<std::string> Paths;
    std::string Folder;
    int32_t Rate = 0;  // the file's own
    bool Json = false;
};

// Which value a positional argument fills.
enum class EArgumentValue { Bank, SampleNumber, Path, Paths, Folder };

struct TArgumentRow {
    std::string_view Name;  // as help and the synopsis show it: BANK, N, WAV, ...
    EArgumentValue Value;
    std::string_view Help;
};

enum class ECommandOption { Json, Rate };

struct TOptionRow {
    std::string_view Name;  // "--rate"
    std::string_view ValueName;  // "HZ"; empty for a flag
    std::string_view Help;
};

using TCommandRunner = int (*)(const TCommandValues& values, ISoundOutput& sound);

struct TCommandRow {
    std::string_view Name;
    std::string_view Summary;
    std::vector<TArgumentRow> Arguments;
    std::vector<ECommandOption> Options;
    TCommandRunner Run;
};

// In the order help lists them.
const std::vector<TCommandRow>& CommandTable();
const TOptionRow& OptionRow(ECommandOption option);

// An argument that takes every word left, as "WAV...".
bool TakesSeveral(const TArgumentRow& argument);
// "soundbank add BANK WAV... [--rate HZ]"
std::string SynopsisOf(const TCommandRow& command);

#pragma once
// soundbank's commands, one row each: what the parser builds, the help shows,
// the bash completion is made from and the manual's synopsis is checked
// against. A change of a bank (operations/BankCommands.h) is a row of its
// wording alone (ChangeRow in CommandTable.cpp: summary, arguments, progress
// line), run by RunChangeCommand (ChangeCommand.h); a command that reads has
// a runner in Commands.h. The manual (docs/soundbank.md) then wants its
// synopsis line and section, which a test asks for.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "operations/SoundOutput.h"

struct TBankCommand;

// What a positional argument holds; it decides how the parser checks the
// words and what bash completes for them.
enum class EArgumentKind {
    Bank,
    SampleNumber,  // taken as typed: the runner checks it against the bank
    SampleNumbers,  // one or more, so only as the last argument
    SoundFile,
    SoundFiles,  // one or more, so only as the last argument
    OutputFile,
    Folder,
};

struct TArgumentRow {
    std::string_view Name;  // as help and the synopsis show it: BANK, N, WAV, ...
    EArgumentKind Kind;
    std::string_view Help;
};

// What the command line gave, filled in by the parser.
struct TCommandValues {
    // Each argument's words under its name; SoundFiles arguments in Lists.
    std::map<std::string, std::string, std::less<>> Words;
    std::map<std::string, std::vector<std::string>, std::less<>> Lists;
    int32_t Rate = 0;  // the file's own
    // Options whose value the runner checks, as typed, under the option's name ("--loop-end"); only those given.
    std::map<std::string, std::string, std::less<>> OptionWords;
    bool Json = false;
    std::string Type;  // --type: the kind of file to write; empty: by the name's ending

    // std::logic_error for a name that no argument has.
    const std::string& Word(std::string_view name) const;
    const std::vector<std::string>& List(std::string_view name) const;
};

// Rate converts sound files; StoredRate and the loops are a record's values, set as they are; Type
// chooses the kind of file extract writes.
enum class ECommandOption { Json, Rate, StoredRate, LoopStart, LoopEnd, Type };

struct TOptionRow {
    std::string_view Name;  // "--rate"
    std::string_view ValueName;  // "HZ"; empty for a flag
    std::string_view Help;
};

using TCommandRunner = int (*)(const TCommandValues& values, ISoundOutput& sound);

// What an exit status means; a command's help lists the ones it can give.
struct TExitRow {
    int Status;
    std::string_view Meaning;
};

struct TCommandRow {
    std::string_view Name;
    std::string_view Summary;
    std::vector<TArgumentRow> Arguments;
    std::vector<ECommandOption> Options;
    TCommandRunner Run;  // none for a change that RunChangeCommand runs as it is
    std::vector<TExitRow> ExitStatuses;
    const TBankCommand* Change = nullptr;  // the change of a bank it makes, if it makes one
    std::string_view ProgressLabel = {};  // a change's progress line; none: the sound file's name
};

// In the order help lists them.
const std::vector<TCommandRow>& CommandTable();
// The row named `name`, or nothing.
const TCommandRow* FindCommandRow(std::string_view name);
const TOptionRow& OptionRow(ECommandOption option);

// An argument that takes every word left, as "WAV...".
bool TakesSeveral(const TArgumentRow& argument);
// "soundbank add BANK WAV... [--rate HZ]"
std::string SynopsisOf(const TCommandRow& command);
// "Exit status: 0 success, 1 the operation failed, 2 wrong usage."
std::string ExitStatusLine(const std::vector<TExitRow>& statuses);

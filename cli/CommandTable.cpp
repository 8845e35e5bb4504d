#include "cli/CommandTable.h"

#include <iostream>
#include <stdexcept>

#include "cli/Commands.h"
#include "cli/Notes.h"
#include "cli/SoundKindTexts.h"
#include "operations/BankCommands.h"

namespace {

const TArgumentRow kBank{"BANK", EArgumentKind::Bank,
                         "the bank's data file (its index is the same path ending in .sdt)"};
const TArgumentRow kSampleNumber{"N", EArgumentKind::SampleNumber,
                                 "sample number, counting from 1 as in \"Sound N.wav\""};
const TArgumentRow kSoundFile{"WAV", EArgumentKind::SoundFile,
                               "the sound file (" SOUNDBANK_READ_KINDS "); - reads it from standard input"};

const TExitRow kSuccess{0, "success"};
const TExitRow kFailed{1, "the operation failed"};
const TExitRow kWrongUsage{2, "wrong usage"};
const std::vector<TExitRow> kUsualExits{kSuccess, kFailed, kWrongUsage};

template <typename TMap> const typename TMap::mapped_type& ValueOf(const TMap& values, std::string_view name)
{
    const auto found = values.find(name);
    if (found == values.end())
        throw std::logic_error("no command argument is named " + std::string(name));
    return found->second;
}

// The row of the change `name` (operations/BankCommands.h): its wording here, its options what it needs.
TCommandRow ChangeRow(std::string_view name, std::string_view summary, std::vector<TArgumentRow> arguments,
                      std::string_view progressLabel = {})
{
    const TBankCommand& change = BankCommand(name);
    std::vector<ECommandOption> options;
    if (change.Needs.Sounds != ESoundsNeeded::None)
        options.push_back(ECommandOption::Rate);
    if (change.Needs.Values)
        options.insert(options.end(), {ECommandOption::StoredRate, ECommandOption::LoopStart, ECommandOption::LoopEnd});
    return {change.Name, summary, std::move(arguments), std::move(options), nullptr,
            kUsualExits, &change, progressLabel};
}

}  // namespace

const std::string& TCommandValues::Word(std::string_view name) const
{
    return ValueOf(Words, name);
}

const std::vector<std::string>& TCommandValues::List(std::string_view name) const
{
    return ValueOf(Lists, name);
}

const std::vector<TCommandRow>& CommandTable()
{
    static const std::vector<TCommandRow> table{
        {"list",
         "Print the sample table, one tab-separated row per sample.",
         {kBank},
         {ECommandOption::Json},
         [](const TCommandValues& v, ISoundOutput&) { return ListCommand(std::cout, v.Word("BANK"), v.Json); },
         kUsualExits},
        {"extract",
         SOUNDBANK_EXTRACT_SUMMARY,
         {kBank, kSampleNumber, {"OUT", EArgumentKind::OutputFile, SOUNDBANK_EXTRACT_OUTPUT_HELP}},
         {ECommandOption::Type},
         [](const TCommandValues& v, ISoundOutput&) {
             return ExtractCommand(v.Word("BANK"), v.Word("N"), v.Word("OUT"), v.Type);
         },
         kUsualExits},
        {"extract-all",
         "Write every sample to DIR/Sound N.wav.",
         {kBank, {"DIR", EArgumentKind::Folder, "the folder to write to, made if missing"}},
         {},
         [](const TCommandValues& v, ISoundOutput&) { return ExtractAllCommand(v.Word("BANK"), v.Word("DIR")); },
         kUsualExits},
        ChangeRow(
            "add", "Append the audio of each sound file as a new sample at the end.",
            {kBank,
             {"WAV", EArgumentKind::SoundFiles,
              "sound files (" SOUNDBANK_READ_KINDS "), added in the order given; - reads one from standard input"}}),
        ChangeRow("new", "Make a bank (or remake it) with one sound file's audio as sample 1.", {kBank, kSoundFile}),
        ChangeRow("replace", "Replace sample N's audio with a sound file's.", {kBank, kSampleNumber, kSoundFile}),
        {"replace-all",
         "Replace every sample N for which DIR/Sound N.wav exists, in one rewrite.",
         {kBank, {"DIR", EArgumentKind::Folder, "the folder holding the WAV files"}},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) {
             return ReplaceAllCommand(std::cout, NotesStream(), std::cerr, v.Word("BANK"), v.Word("DIR"), v.Rate);
         },
         {kSuccess, {1, "the operation failed, or DIR holds no file for a sample of the bank"}, kWrongUsage},
         &BankCommand("replace-all")},
        ChangeRow(
            "insert",
            "Insert the audio of each sound file as new samples before sample N (N one past the last appends).",
            {kBank,
             {"N", EArgumentKind::SampleNumber, "the sample the new ones go before, counting from 1"},
             {"WAV", EArgumentKind::SoundFiles,
              "sound files (" SOUNDBANK_READ_KINDS "), inserted in the order given; - reads one from standard input"}},
            "Inserting"),
        ChangeRow("delete", "Delete samples, all in one change; later samples are renumbered.",
                  {kBank, {"N", EArgumentKind::SampleNumbers, "the samples to delete, counting from 1"}}, "Deleting"),
        ChangeRow("move", "Move sample FROM to position TO; the samples between shift by one.",
                  {kBank,
                   {"FROM", EArgumentKind::SampleNumber, "the sample to move, counting from 1"},
                   {"TO", EArgumentKind::SampleNumber, "the number it has afterwards"}},
                  "Moving"),
        ChangeRow("set", "Set sample N's stored rate and loop values; its audio is not touched.",
                  {kBank, kSampleNumber}),
        {"play",
         "Play sample N and wait until it has finished (Ctrl+C stops it).",
         {kBank, kSampleNumber},
         {},
         [](const TCommandValues& v, ISoundOutput& sound) { return PlayCommand(v.Word("BANK"), v.Word("N"), sound); },
         {kSuccess, {1, "the operation failed, or there is no sound output"}, kWrongUsage, {130, "stopped by Ctrl+C"}}},
        {"check",
         "Check that the samples lie back to back in the data file, as editing expects.",
         {kBank},
         {ECommandOption::Json},
         [](const TCommandValues& v, ISoundOutput&) { return CheckCommand(std::cout, v.Word("BANK"), v.Json); },
         {{0, "the bank is consistent"}, {1, "a problem found, or the bank could not be read"}, kWrongUsage}},
    };
    return table;
}

const TCommandRow* FindCommandRow(std::string_view name)
{
    for (const TCommandRow& row : CommandTable())
        if (row.Name == name)
            return &row;
    return nullptr;
}

const TOptionRow& OptionRow(ECommandOption option)
{
    static const TOptionRow json{"--json", "", "print a JSON array of objects instead, one per line"};
    static const TOptionRow type{"--type", "KIND", SOUNDBANK_TYPE_HELP};
    static const TOptionRow rate{
        "--rate", "HZ", "convert the sound to HZ (libsoxr, high quality); by default the file's own rate is kept"};
    static const TOptionRow storedRate{
        "--rate", "HZ", "the rate the sample is played at, 1 to 2147483647; its audio is not converted"};
    static const TOptionRow loopStart{"--loop-start", "V", "the loop start, any signed 32-bit value"};
    static const TOptionRow loopEnd{"--loop-end", "V", "the loop end, any signed 32-bit value"};
    switch (option) {
    case ECommandOption::Json:
        return json;
    case ECommandOption::Rate:
        return rate;
    case ECommandOption::StoredRate:
        return storedRate;
    case ECommandOption::LoopStart:
        return loopStart;
    case ECommandOption::LoopEnd:
        return loopEnd;
    case ECommandOption::Type:
        return type;
    }
    return json;
}

bool TakesSeveral(const TArgumentRow& argument)
{
    return argument.Kind == EArgumentKind::SoundFiles || argument.Kind == EArgumentKind::SampleNumbers;
}

std::string SynopsisOf(const TCommandRow& command)
{
    std::string line = "soundbank " + std::string(command.Name);
    for (const TArgumentRow& argument : command.Arguments)
        line += " " + std::string(argument.Name) + (TakesSeveral(argument) ? "..." : "");
    for (const ECommandOption option : command.Options) {
        const TOptionRow& row = OptionRow(option);
        line += " [" + std::string(row.Name);
        if (!row.ValueName.empty())
            line += " " + std::string(row.ValueName);
        line += "]";
    }
    return line;
}

std::string ExitStatusLine(const std::vector<TExitRow>& statuses)
{
    std::string line = "Exit status:";
    for (std::size_t k = 0; k < statuses.size(); ++k)
        line += (k == 0 ? " " : ", ") + std::to_string(statuses[k].Status) + " " + std::string(statuses[k].Meaning);
    return line + ".";
}

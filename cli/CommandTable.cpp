#include "cli/CommandTable.h"

#include <iostream>
#include <stdexcept>

#include "cli/Commands.h"

namespace {

const TArgumentRow kBank{"BANK", EArgumentKind::Bank,
                         "the bank's data file (its index is the same path ending in .sdt)"};
const TArgumentRow kSampleNumber{"N", EArgumentKind::SampleNumber,
                                 "sample number, counting from 1 as in \"Sound N.wav\""};
const TArgumentRow kSoundFile{"WAV", EArgumentKind::SoundFile, "the sound file (WAV, FLAC, Ogg, MP3, ...)"};

template <typename TMap> const typename TMap::mapped_type& ValueOf(const TMap& values, std::string_view name)
{
    const auto found = values.find(name);
    if (found == values.end())
        throw std::logic_error("no command argument is named " + std::string(name));
    return found->second;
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
         [](const TCommandValues& v, ISoundOutput&) { return ListCommand(std::cout, v.Word("BANK"), v.Json); }},
        {"extract",
         "Write sample N to a WAV file.",
         {kBank,
          kSampleNumber,
          {"OUT", EArgumentKind::OutputFile,
           "the file to write (replaced if it exists): a WAV file, or FLAC, Ogg, Opus, MP3, AIFF, CAF, W64, RF64 or "
           "AU by its extension"}},
         {},
         [](const TCommandValues& v, ISoundOutput&) {
             return ExtractCommand(v.Word("BANK"), v.Word("N"), v.Word("OUT"));
         }},
        {"extract-all",
         "Write every sample to DIR/Sound N.wav.",
         {kBank, {"DIR", EArgumentKind::Folder, "the folder to write to, made if missing"}},
         {},
         [](const TCommandValues& v, ISoundOutput&) { return ExtractAllCommand(v.Word("BANK"), v.Word("DIR")); }},
        {"add",
         "Append the audio of each sound file as a new sample at the end.",
         {kBank,
          {"WAV", EArgumentKind::SoundFiles, "sound files (WAV, FLAC, Ogg, MP3, ...), added in the order given"}},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) { return AddCommand(v.Word("BANK"), v.List("WAV"), v.Rate); }},
        {"new",
         "Make a bank (or remake it) with one sound file's audio as sample 1.",
         {kBank, kSoundFile},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) { return NewCommand(v.Word("BANK"), v.Word("WAV"), v.Rate); }},
        {"replace",
         "Replace sample N's audio with a sound file's.",
         {kBank, kSampleNumber, kSoundFile},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) {
             return ReplaceCommand(v.Word("BANK"), v.Word("N"), v.Word("WAV"), v.Rate);
         }},
        {"replace-all",
         "Replace every sample N for which DIR/Sound N.wav exists, in one rewrite.",
         {kBank, {"DIR", EArgumentKind::Folder, "the folder holding the WAV files"}},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) {
             return ReplaceAllCommand(std::cout, std::cerr, v.Word("BANK"), v.Word("DIR"), v.Rate);
         }},
        {"insert",
         "Insert the audio of each sound file as new samples before sample N (N one past the last appends).",
         {kBank,
          {"N", EArgumentKind::SampleNumber, "the sample the new ones go before, counting from 1"},
          {"WAV", EArgumentKind::SoundFiles, "sound files (WAV, FLAC, Ogg, MP3, ...), inserted in the order given"}},
         {ECommandOption::Rate},
         [](const TCommandValues& v, ISoundOutput&) {
             return InsertCommand(v.Word("BANK"), v.Word("N"), v.List("WAV"), v.Rate);
         }},
        {"delete",
         "Delete samples, all in one change; later samples are renumbered.",
         {kBank, {"N", EArgumentKind::SampleNumbers, "the samples to delete, counting from 1"}},
         {},
         [](const TCommandValues& v, ISoundOutput&) { return DeleteCommand(v.Word("BANK"), v.List("N")); }},
        {"move",
         "Move sample FROM to position TO; the samples between shift by one.",
         {kBank,
          {"FROM", EArgumentKind::SampleNumber, "the sample to move, counting from 1"},
          {"TO", EArgumentKind::SampleNumber, "the number it has afterwards"}},
         {},
         [](const TCommandValues& v, ISoundOutput&) {
             return MoveCommand(std::cerr, v.Word("BANK"), v.Word("FROM"), v.Word("TO"));
         }},
        {"set",
         "Set sample N's stored rate and loop values; its audio is not touched.",
         {kBank, kSampleNumber},
         {ECommandOption::StoredRate, ECommandOption::LoopStart, ECommandOption::LoopEnd},
         [](const TCommandValues& v, ISoundOutput&) {
             return SetCommand(v.Word("BANK"), v.Word("N"), v.OptionWords);
         }},
        {"play",
         "Play sample N and wait until it has finished (Ctrl+C stops it).",
         {kBank, kSampleNumber},
         {},
         [](const TCommandValues& v, ISoundOutput& sound) { return PlayCommand(v.Word("BANK"), v.Word("N"), sound); }},
        {"check",
         "Check that the samples lie back to back in the data file, as editing expects.",
         {kBank},
         {},
         [](const TCommandValues& v, ISoundOutput&) { return CheckCommand(std::cout, v.Word("BANK")); }},
    };
    return table;
}

const TOptionRow& OptionRow(ECommandOption option)
{
    static const TOptionRow json{"--json", "", "print a JSON array of objects instead"};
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

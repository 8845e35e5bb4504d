// soundbank: the sound-bank commands for scripts and terminals, on the same
// operations as the window.

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "bank/BankError.h"
#include "transactions/BankLock.h"
#include "cli/CheckedOutput.h"
#include "cli/Commands.h"
#include "soundfiles/Resampler.h"
#include "cli/FailureReport.h"
#include "platform/PulseSoundOutput.h"
#include "cli/SampleNumber.h"
#include "cli/UsageError.h"

namespace {

constexpr const char* kProgramName = "soundbank";

struct TArguments {
    std::string Bank;
    std::string SampleNumber;
    std::string Wav;
    std::vector<std::string> Wavs;
    std::string Folder;
    int32_t Rate = 0;  // the file's own
    bool Json = false;
};

// N is taken as text and converted by us: CLI11 would read "010" as octal.
const CLI::Validator kSampleNumber(
    [](std::string& text) -> std::string {
        if (ParseSampleNumber(text))
            return {};
        return "must be a sample number counting from 1, not '" + text + "'";
    },
    "", "SampleNumber");

void AddRate(CLI::App* command, TArguments& args)
{
    command->add_option("--rate", args.Rate, "convert the sound to HZ (libsoxr, high quality); by default the file's own rate is kept")
        ->type_name("HZ")
        ->check(CLI::Range(kMinResampleRate, kMaxResampleRate));
}

CLI::App* DefineCommand(CLI::App& app, const std::string& name, const std::string& description)
{
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Commands");
    return command;
}

// A required argument, shown in help by name alone.
template <typename T>
CLI::Option* AddArgument(CLI::App* command, const std::string& name, T& value, const std::string& description)
{
    return command->add_option(name, value, description)->required()->type_name("");
}

void AddBank(CLI::App* command, TArguments& args)
{
    AddArgument(command, "BANK", args.Bank, "the bank's data file (its index is the same path ending in .sdt)");
}

void AddSampleNumber(CLI::App* command, TArguments& args)
{
    AddArgument(command, "N", args.SampleNumber, "sample number, counting from 1 as in \"Sound N.wav\"")
        ->check(kSampleNumber);
}

// A usage error is printed the way every failure is printed, with a pointer to help.
std::string UsageText(const std::string& problem)
{
    return std::string(kProgramName) + ": " + problem + "\nRun 'soundbank --help' for more information.\n";
}

std::string UsageMessage(const CLI::App*, const CLI::Error& error)
{
    return UsageText(error.what());
}

// CLI11 reports a missing or unknown command word as a missing subcommand or
// an unexpected argument; these say which it was.
std::string CommandProblem(const std::vector<std::string>& rest)
{
    if (rest.empty())
        return "a command is required";
    if (rest.front().starts_with('-'))
        return "unknown option '" + rest.front() + "'";
    return "unknown command '" + rest.front() + "'";
}

int Dispatch(CLI::App& app, const TArguments& args, ISoundOutput& sound)
{
    if (app.got_subcommand("list"))
        return ListCommand(std::cout, args.Bank, args.Json);
    if (app.got_subcommand("extract"))
        return ExtractCommand(args.Bank, args.SampleNumber, args.Wav);
    if (app.got_subcommand("extract-all"))
        return ExtractAllCommand(args.Bank, args.Folder);
    if (app.got_subcommand("add"))
        return AddCommand(args.Bank, args.Wavs, args.Rate);
    if (app.got_subcommand("new"))
        return NewCommand(args.Bank, args.Wav, args.Rate);
    if (app.got_subcommand("replace"))
        return ReplaceCommand(args.Bank, args.SampleNumber, args.Wav, args.Rate);
    if (app.got_subcommand("replace-all"))
        return ReplaceAllCommand(std::cout, std::cerr, args.Bank, args.Folder, args.Rate);
    if (app.got_subcommand("play"))
        return PlayCommand(args.Bank, args.SampleNumber, sound);
    return CheckCommand(std::cout, args.Bank);
}

// Output that could not be written all is a failure, whatever the command's
// own status: a script must not take a cut-off list for a whole one.
int WithOutputChecked(TCheckedOutputBuffer& output, int status)
{
    const std::string failure = OutputFailure(output);
    if (failure.empty())
        return status;
    std::cerr << kProgramName << ": " << WithFullStop(failure) << '\n';
    return ExitStatus::Failure;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    TCheckedOutputBuffer output(STDOUT_FILENO);
    // std::cout outlives main(): it must not be left with a buffer that is gone.
    struct TRestore {
        std::streambuf* Buffer;
        ~TRestore() { std::cout.rdbuf(Buffer); }
    } restore{std::cout.rdbuf(&output)};

    CLI::App app("Lists, extracts, plays and edits sound banks: a data file of raw 16-bit mono audio (.raw) "
                 "and its index of 20-byte records (.sdt).",
                 kProgramName);
    app.set_version_flag("--version", std::string(kProgramName) + " " + SOUNDBANK_VERSION);
    app.require_subcommand(1);
    app.failure_message(UsageMessage);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.footer("Exit status: 0 success, 1 the operation failed (or check found a problem), 2 wrong usage, "
               "130 play stopped by Ctrl+C.");

    TArguments args;

    CLI::App* list = DefineCommand(app, "list", "Print the sample table, one tab-separated row per sample.");
    AddBank(list, args);
    list->add_flag("--json", args.Json, "print a JSON array of objects instead");

    CLI::App* extract = DefineCommand(app, "extract", "Write sample N to a WAV file.");
    AddBank(extract, args);
    AddSampleNumber(extract, args);
    AddArgument(extract, "OUT", args.Wav,
                "the file to write (replaced if it exists): a WAV file, or FLAC, Ogg, Opus, MP3, AIFF, CAF, W64, "
                "RF64 or AU by its extension");

    CLI::App* extractAll = DefineCommand(app, "extract-all", "Write every sample to DIR/Sound N.wav.");
    AddBank(extractAll, args);
    AddArgument(extractAll, "DIR", args.Folder, "the folder to write to, made if missing");

    CLI::App* add = DefineCommand(app, "add", "Append the audio of each sound file as a new sample at the end.");
    AddBank(add, args);
    AddArgument(add, "WAV", args.Wavs, "sound files (WAV, FLAC, Ogg, MP3, ...), added in the order given");
    AddRate(add, args);

    CLI::App* create = DefineCommand(app, "new", "Make a bank (or remake it) with one sound file's audio as sample 1.");
    AddBank(create, args);
    AddArgument(create, "WAV", args.Wav, "the sound file (WAV, FLAC, Ogg, MP3, ...)");
    AddRate(create, args);

    CLI::App* replace = DefineCommand(app, "replace", "Replace sample N's audio with a sound file's.");
    AddBank(replace, args);
    AddSampleNumber(replace, args);
    AddArgument(replace, "WAV", args.Wav, "the sound file (WAV, FLAC, Ogg, MP3, ...)");
    AddRate(replace, args);

    CLI::App* replaceAll = DefineCommand(app, "replace-all",
                                      "Replace every sample N for which DIR/Sound N.wav exists, in one rewrite.");
    AddBank(replaceAll, args);
    AddArgument(replaceAll, "DIR", args.Folder, "the folder holding the WAV files");
    AddRate(replaceAll, args);

    CLI::App* play = DefineCommand(app, "play", "Play sample N and wait until it has finished (Ctrl+C stops it).");
    AddBank(play, args);
    AddSampleNumber(play, args);

    CLI::App* check = DefineCommand(app, "check",
                                 "Check that the samples lie back to back in the data file, as editing expects.");
    AddBank(check, args);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return WithOutputChecked(output, app.exit(done));  // --help, --version
    } catch (const CLI::ParseError& error) {
        if (app.get_subcommands().empty())
            std::cerr << UsageText(CommandProblem(app.remaining()));
        else
            app.exit(error);
        return ExitStatus::Usage;
    }

    SetLockWaitNotice([](const std::string& bank) {
        std::cerr << kProgramName << ": waiting for another program to finish changing " << bank << '\n';
    });
    int status = ExitStatus::Failure;
    try {
        TPulseSoundOutput sound;
        status = Dispatch(app, args, sound);
    } catch (const TUsageError& error) {
        std::cout.flush();
        std::cerr << kProgramName << ": " << error.what() << '\n';
        return ExitStatus::Usage;
    } catch (...) {
        std::cout.flush();
        std::cerr << FailureReport(kProgramName);
        return ExitStatus::Failure;
    }
    return WithOutputChecked(output, status);
}

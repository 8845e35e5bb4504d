// soundbank: the sound-bank commands for scripts and terminals, on the same
// operations as the window.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/BankError.h"
#include "cli/BankArgument.h"
#include "cli/ChangeCommand.h"
#include "cli/CheckedOutput.h"
#include "cli/CommandTable.h"
#include "cli/ExitStatus.h"
#include "cli/FailureReport.h"
#include "cli/HelpLayout.h"
#include "cli/Notes.h"
#include "cli/SampleNumber.h"
#include "cli/UsageError.h"
#include "platform/SystemSoundOutput.h"
#include "soundfiles/Resampler.h"
#include "soundfiles/SoundFileEncoder.h"
#include "soundfiles/WaveOnlyBuild.h"
#include "system/NativeProcess.h"
#include "transactions/BankLock.h"

namespace {

constexpr const char* kProgramName = "soundbank";

// N is taken as text and converted by us: CLI11 would read "010" as octal.
const CLI::Validator kSampleNumber(
    [](std::string& text) -> std::string {
        if (ParseSampleNumber(text))
            return {};
        return "must be a sample number counting from 1, not '" + text + "'";
    },
    "", "SampleNumber");

// A kind of file extract writes, in any case; taken in lower case. The help lists them in words.
const CLI::Validator kSoundFileKind(
    [](std::string& text) -> std::string {
        std::string kind = text;
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::vector<std::string>& kinds = WrittenSoundFileKinds();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            return "not a kind of file extract writes: '" + text + "'";
        text = kind;
        return {};
    },
    "", "SoundFileKind");

// --rate in a build that cannot convert rates: refused before anything is read.
const CLI::Validator kRateConversionAvailable(
    [](std::string&) -> std::string {
        return ConvertsSampleRates() ? std::string() : EnglishText(NoRateConversionMessage());
    },
    "",
    "RateConversion");

// A required argument, shown in help by name alone.
void AddArgument(CLI::App* command, const TArgumentRow& row, TCommandValues& values)
{
    const std::string name(row.Name);
    const std::string help(row.Help);
    CLI::Option* option = TakesSeveral(row) ? command->add_option(name, values.Lists[name], help)
                                            : command->add_option(name, values.Words[name], help);
    option->required()->type_name("");
    if (row.Kind == EArgumentKind::SampleNumber || row.Kind == EArgumentKind::SampleNumbers)
        option->check(kSampleNumber);
}

void AddOption(CLI::App* command, ECommandOption option, TCommandValues& values)
{
    const TOptionRow& row = OptionRow(option);
    const std::string name(row.Name);
    const std::string help(row.Help);
    switch (option) {
    case ECommandOption::Json:
        command->add_flag(name, values.Json, help);
        break;
    case ECommandOption::Rate:
        command->add_option(name, values.Rate, help)
            ->type_name(std::string(row.ValueName))
            ->check(kRateConversionAvailable)
            ->check(CLI::Range(kMinResampleRate, kMaxResampleRate));
        break;
    case ECommandOption::Type:
        command->add_option(name, values.Type, help)->type_name(std::string(row.ValueName))->transform(kSoundFileKind);
        break;
    case ECommandOption::StoredRate:
    case ECommandOption::LoopStart:
    case ECommandOption::LoopEnd:
        // Checked by the runner, which says the range; a negative loop value is a value, not an option.
        command
            ->add_option_function<std::string>(
                name, [&values, name](const std::string& text) { values.OptionWords[name] = text; }, help)
            ->type_name(std::string(row.ValueName))
            ->allow_extra_args(false);
        break;
    }
}

constexpr const char* kQuietOption = "-q,--quiet";
constexpr const char* kQuietHelp = "print no progress and no notes, only results and failures";

// One subcommand per row of the table, in its order. Each takes -q of its own, so that its help lists it.
void DefineCommands(CLI::App& app, TCommandValues& values, bool& quiet)
{
    for (const TCommandRow& row : CommandTable()) {
        CLI::App* command = app.add_subcommand(std::string(row.Name), std::string(row.Summary));
        command->group("Commands");
        command->footer(ExitStatusLine(row.ExitStatuses));
        for (const TArgumentRow& argument : row.Arguments)
            AddArgument(command, argument, values);
        command->add_flag(kQuietOption, quiet, kQuietHelp);
        for (const ECommandOption option : row.Options)
            AddOption(command, option, values);
    }
}

// The row of the command the parser met (it requires exactly one).
const TCommandRow& ChosenCommand(const CLI::App& app)
{
    const std::string name = app.get_subcommands().front()->get_name();
    if (const TCommandRow* row = FindCommandRow(name))
        return *row;
    throw std::logic_error("a command without a row: " + name);
}

// A usage error is printed the way every failure is printed, with a pointer to help.
std::string UsageText(const std::string& problem)
{
    return std::string(kProgramName) + ": " + AsSentence(problem) + "\nRun 'soundbank --help' for more information.\n";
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

void DescribeProgram(CLI::App& app, bool& quiet)
{
    app.name(kProgramName);
    app.description("Lists, extracts, plays and edits sound banks: a data file of raw 16-bit mono audio (.raw) "
                    "and its index of 20-byte records (.sdt). 'soundbank help COMMAND' describes a command.");
    app.set_version_flag("-V,--version", std::string(kProgramName) + " " + SOUNDBANK_VERSION);
    app.add_flag(kQuietOption, quiet, kQuietHelp);
    // Options of the program are taken after the command's name too: "soundbank list -q b.raw".
    app.fallthrough();
    // A path such as /tmp/b.raw is a path on every system, never a Windows-style option.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    app.failure_message(UsageMessage);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.footer("Exit status: 0 success, 1 the operation failed (or check found a problem), 2 wrong usage, "
               "130 play stopped by Ctrl+C.");
}

bool IsCommand(const std::string& word)
{
    return FindCommandRow(word) != nullptr;
}

// "soundbank help" and "soundbank help COMMAND" are "--help" and "COMMAND --help". Anything else after
// "help" is a usage error, never a command run: "help delete b.raw 1" must not delete.
std::vector<std::string> WithHelpCommandAsOption(std::vector<std::string> arguments)
{
    if (arguments.size() < 2 || arguments[1] != "help")
        return arguments;
    if (arguments.size() > 3)
        throw TUsageError("help takes one COMMAND at most");
    if (arguments.size() == 3 && !IsCommand(arguments[2]))
        throw TUsageError("unknown command '" + arguments[2] + "'");
    arguments.erase(arguments.begin() + 1);
    arguments.push_back("--help");
    return arguments;
}

// Help (of the program or of the command asked about) laid out for the terminal it goes to.
std::string HelpFor(const CLI::App& app, Native::TStandardStream stream)
{
    const std::size_t columns = Native::TerminalColumns(stream);
    return FitHelpToWidth(app.help(), columns == 0 ? kHelpColumnsOffTerminal : columns);
}

// The command's own status, or that of the failure that stopped it.
int RunCommand(const TCommandRow& command, const TCommandValues& values)
{
    SetLockWaitNotice([](const std::string& bank) {
        NotesStream() << kProgramName << ": waiting for another program to finish changing " << bank << '\n';
    });
    const auto bank = values.Words.find("BANK");
    const std::string typedBank = bank == values.Words.end() ? std::string() : bank->second;
    try {
        if (!typedBank.empty())
            PrepareBankArgument(typedBank);
        const std::unique_ptr<ISoundOutput> sound = MakeSystemSoundOutput();
        return command.Run ? command.Run(values, *sound) : RunChangeCommand(command, values);
    } catch (const TUsageError& error) {
        std::cout.flush();
        std::cerr << kProgramName << ": " << AsSentence(error.what()) << '\n';
        return ExitStatus::Usage;
    } catch (...) {
        std::cout.flush();
        std::cerr << FailureReport(kProgramName, typedBank);
        return ExitStatus::Failure;
    }
}

// Output that could not be written all is a failure, whatever the command's
// own status: a script must not take a cut-off list for a whole one.
int WithOutputChecked(TCheckedOutputBuffer& output, int status)
{
    const std::string failure = OutputFailure(output);
    if (failure.empty())
        return status;
    std::cerr << kProgramName << ": " << AsSentence(failure) << '\n';
    return ExitStatus::Failure;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    TCheckedOutputBuffer output(Native::StandardHandle(Native::TStandardStream::Output));
    // std::cout outlives main(): it must not be left with a buffer that is gone.
    struct TRestore {
        std::streambuf* Buffer;
        ~TRestore() { std::cout.rdbuf(Buffer); }
    } restore{std::cout.rdbuf(&output)};

    CLI::App app;
    bool quiet = false;
    DescribeProgram(app, quiet);
    TCommandValues values;
    DefineCommands(app, values, quiet);

    // Alone, the program says what it can do, and that a command is wanted.
    Native::ShowUtf8OnConsole();
    const std::vector<std::string> commandLine = Native::CommandLineArguments(argc, argv);
    if (commandLine.size() < 2) {
        std::cerr << HelpFor(app, Native::TStandardStream::Error);
        return ExitStatus::Usage;
    }
    try {
        std::vector<std::string> arguments = WithHelpCommandAsOption(commandLine);
        // CLI11 takes the arguments without the program's name, last first.
        arguments.erase(arguments.begin());
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        std::cout << HelpFor(app, Native::TStandardStream::Output);
        return WithOutputChecked(output, ExitStatus::Success);
    } catch (const CLI::Success& done) {
        return WithOutputChecked(output, app.exit(done));  // --version
    } catch (const TUsageError& error) {
        std::cerr << UsageText(error.what());
        return ExitStatus::Usage;
    } catch (const CLI::ParseError& error) {
        if (app.get_subcommands().empty())
            std::cerr << UsageText(CommandProblem(app.remaining()));
        else
            app.exit(error);
        return ExitStatus::Usage;
    }

    if (quiet)
        SilenceNotes();
    return WithOutputChecked(output, RunCommand(ChosenCommand(app), values));
}

/*
 * Writes shell code from the command table, so that the completions follow the table's rows. Small
 * helpers turn a command's arguments and options into space-separated words, and two builders wrap
 * these: CompletionTable as case functions for bash and zsh, FishTable as fish functions and
 * complete rules. WithCompletionTable picks the builder and puts its text into a script in place
 * of the marker line. All of it is plain string building, so quoting and line ends have to be
 * right in each piece.
 */
#include "cli/CompletionTable.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "cli/CommandTable.h"
#include "soundfiles/SoundFileEncoder.h"

namespace {

// The line end is part of the marker, so it is removed along with the marker and a marker without
// one is not found.
constexpr std::string_view kMarker = "# @COMMAND_TABLE@\n";

// One "case" function: for each command, what `words` gives for it.
template <typename TWords> std::string PerCommand(const std::string& function, const std::string& what, TWords words)
{
    // The words go between double quotes unescaped, so they must hold nothing a shell would expand
    // there. A command "add" with a Bank and a SoundFiles argument gives: add) echo "bank
    // sound..." ;; and a name that matches no case prints nothing.
    std::string text = "# " + what + "\n" + function + "()\n{\n    case $1 in\n";
    for (const TCommandRow& command : CommandTable())
        text += "        " + std::string(command.Name) + ") echo \"" + words(command) + "\" ;;\n";
    return text + "    esac\n}\n";
}

// What the script completes for an argument of each kind.
constexpr std::pair<EArgumentKind, std::string_view> kKindWords[] = {
    {EArgumentKind::Bank, "bank"},         {EArgumentKind::SampleNumber, "sample"},
    {EArgumentKind::SampleNumbers, "sample..."},
    {EArgumentKind::SoundFile, "sound"},   {EArgumentKind::SoundFiles, "sound..."},
    {EArgumentKind::OutputFile, "output"}, {EArgumentKind::Folder, "folder"},
};

// A new EArgumentKind needs an entry in kKindWords as well: without one the code still compiles,
// but building the table throws here.
std::string_view KindWord(EArgumentKind kind)
{
    for (const auto& [known, word] : kKindWords)
        if (known == kind)
            return word;
    throw std::logic_error("an argument kind the completion does not know");
}

// The words `word` gives for each item, separated by spaces.
template <typename TItems, typename TWord> std::string Joined(const TItems& items, TWord word)
{
    std::string text;
    // The separator goes before each word except the first, so there is no trailing space and an
    // empty list gives an empty string.
    for (const auto& item : items)
        text += (text.empty() ? "" : " ") + std::string(word(item));
    return text;
}

std::string ArgumentsOf(const TCommandRow& command)
{
    return Joined(command.Arguments, [](const TArgumentRow& argument) { return KindWord(argument.Kind); });
}

std::string OptionsOf(const TCommandRow& command)
{
    return Joined(command.Options, [](ECommandOption option) { return OptionRow(option).Name; });
}

// `text` in single quotes, for sh, zsh and fish alike.
std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes in sh, so a quote closes the string, adds an
    // escaped quote and opens it again: bank's becomes 'bank'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The options that are followed by a value, each once.
std::set<std::string_view> OptionsTakingValues()
{
    // The set also sorts the names, so the generated text does not depend on the order of the
    // commands. The views point into the option rows, which have to outlive it.
    std::set<std::string_view> valued;
    for (const TCommandRow& command : CommandTable()) {
        for (const ECommandOption option : command.Options)
            if (!OptionRow(option).ValueName.empty())
                valued.insert(OptionRow(option).Name);
    }
    return valued;
}

std::string WrittenKinds()
{
    return Joined(WrittenSoundFileKinds(), [](const std::string& kind) { return kind; });
}

// What the command line's first argument may be besides the commands: "help COMMAND".
constexpr std::string_view kHelpCommand = "help";
constexpr std::string_view kHelpSummary = "Describe the program, or the command named.";

// The body must end with a line end of its own, since "end" is put right after it.
std::string FishFunction(const std::string& name, const std::string& body)
{
    return "function " + name + "\n" + body + "end\n";
}

// Fish completes by `complete` rules, one per command and option, under conditions that the
// script's helpers (__soundbank_command, __soundbank_argument) decide.
std::string FishTable()
{
    // The shell's printf repeats its format for each argument, so the commands come out one to a
    // line.
    std::string text = FishFunction("__soundbank_commands",
                                    "    printf '%s\\n' " +
                                        Joined(CommandTable(), [](const TCommandRow& c) { return c.Name; }) + "\n");
    text += "\n# What each argument of a command holds, in order; \"sound...\" repeats.\n";
    std::string arguments = "    switch $argv[1]\n";
    for (const TCommandRow& command : CommandTable())
        arguments += "        case " + std::string(command.Name) + "\n            echo " + ArgumentsOf(command) + "\n";
    text += FishFunction("__soundbank_arguments", arguments + "    end\n");
    // All the options share one case line that returns 0, which is true in a shell; any other word
    // falls through to return 1.
    std::string valued = "    switch $argv[1]\n        case";
    for (const std::string_view option : OptionsTakingValues())
        valued += " " + std::string(option);
    text += "\n" + FishFunction("__soundbank_takes_value", valued + "\n            return 0\n    end\n    return 1\n");
    text += "\n" + FishFunction("__soundbank_written_kinds", "    echo " + WrittenKinds() + "\n");

    text += "\n# The commands, with what they do.\n";
    for (const TCommandRow& command : CommandTable())
        text += "complete -c soundbank -n 'not __soundbank_command' -a " + std::string(command.Name) + " -d " +
                Quoted(command.Summary) + "\n";
    // "help" has no row in the command table, so its rule is added by hand; the functions that
    // list the commands leave it out.
    text += "complete -c soundbank -n 'not __soundbank_command' -a " + std::string(kHelpCommand) + " -d " +
            Quoted(kHelpSummary) + "\n";
    text += "\n# Each command's options.\n";
    for (const TCommandRow& command : CommandTable()) {
        for (const ECommandOption option : command.Options) {
            const TOptionRow& row = OptionRow(option);
            // Fish wants a long option without its dashes, so "--rate" becomes "-l rate"; -x says
            // that a value must follow and that files are not offered for it. The kinds for Type
            // are printed on one line, and fish splits a command's output at line ends only, hence
            // the string split.
            text += "complete -c soundbank -n '__soundbank_command_is " + std::string(command.Name) + "' -l " +
                    std::string(row.Name.substr(2)) + (row.ValueName.empty() ? "" : " -x") +
                    (option == ECommandOption::Type ? " -a '(__soundbank_written_kinds | string split \" \")'" : "") +
                    " -d " + Quoted(row.Help) + "\n";
        }
    }
    return text;
}

}  // namespace

std::string CompletionTable()
{
    const std::string commands = Joined(CommandTable(), [](const TCommandRow& command) { return command.Name; });
    std::string text = "_soundbank_commands()\n{\n    echo \"" + commands + "\"\n}\n\n";
    text += "# What each command does, for shells that show it.\n_soundbank_summary()\n{\n    case $1 in\n";
    // Summaries are free text, so they go through Quoted instead of the plain double quotes that
    // serve for the word lists.
    for (const TCommandRow& command : CommandTable())
        text += "        " + std::string(command.Name) + ") echo " + Quoted(command.Summary) + " ;;\n";
    text += "        " + std::string(kHelpCommand) + ") echo " + Quoted(kHelpSummary) + " ;;\n    esac\n}\n\n";
    text += PerCommand("_soundbank_arguments", "What each argument of a command holds, in order; \"sound...\" repeats.",
                       ArgumentsOf);
    text += "\n" + PerCommand("_soundbank_options", "The options each command takes besides --help.", OptionsOf);
    text += "\n# Whether option $1 is followed by a value.\n_soundbank_takes_value()\n{\n    case $1 in\n";
    for (const std::string_view option : OptionsTakingValues())
        text += "        " + std::string(option) + ") return 0 ;;\n";
    text += "    esac\n    return 1\n}\n";
    text += "\n# The values option $1 takes, when they are a list.\n_soundbank_option_values()\n{\n    case $1 in\n";
    // The option's name is spelled out here and not taken from OptionRow, so the two must agree.
    // Any other option prints nothing, meaning that its values are no list.
    text += "        --type) echo \"" + WrittenKinds() + "\" ;;\n    esac\n}\n";
    return text + "\n# The endings of the files extract writes.\n_soundbank_written_kinds()\n{\n    echo \"" +
           WrittenKinds() + "\"\n}\n";
}

std::string WithCompletionTable(const std::string& script, ECompletionShell shell)
{
    const std::size_t at = script.find(kMarker);
    // A script without the marker is an error, because it would otherwise be written out lacking
    // the functions it calls. The message leaves off the marker's line end.
    if (at == std::string::npos)
        throw std::runtime_error("the completion script has no line \"" +
                                 std::string(kMarker.substr(0, kMarker.size() - 1)) + "\"");
    const std::string table = shell == ECompletionShell::Fish ? FishTable() : CompletionTable();
    // Only the first marker is replaced. The table ends with its own line end, so the text after
    // the marker still starts on a new line; a marker at the very end leaves an empty rest.
    return script.substr(0, at) + table + script.substr(at + kMarker.size());
}

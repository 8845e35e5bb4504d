#include "cli/CompletionTable.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "cli/CommandTable.h"

namespace {

constexpr std::string_view kMarker = "# @COMMAND_TABLE@\n";

// One "case" function: for each command, what `words` gives for it.
template <typename TWords> std::string PerCommand(const std::string& function, const std::string& what, TWords words)
{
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

}  // namespace

std::string CompletionTable()
{
    const std::string commands = Joined(CommandTable(), [](const TCommandRow& command) { return command.Name; });
    std::set<std::string_view> valued;
    for (const TCommandRow& command : CommandTable()) {
        for (const ECommandOption option : command.Options)
            if (!OptionRow(option).ValueName.empty())
                valued.insert(OptionRow(option).Name);
    }
    std::string text = "_soundbank_commands()\n{\n    echo \"" + commands + "\"\n}\n\n";
    text += PerCommand("_soundbank_arguments", "What each argument of a command holds, in order; \"sound...\" repeats.",
                       ArgumentsOf);
    text += "\n" + PerCommand("_soundbank_options", "The options each command takes besides --help.", OptionsOf);
    text += "\n# Whether option $1 is followed by a value.\n_soundbank_takes_value()\n{\n    case $1 in\n";
    for (const std::string_view option : valued)
        text += "        " + std::string(option) + ") return 0 ;;\n";
    return text + "    esac\n    return 1\n}\n";
}

std::string WithCompletionTable(const std::string& script)
{
    const std::size_t at = script.find(kMarker);
    if (at == std::string::npos)
        throw std::runtime_error("the completion script has no line \"" +
                                 std::string(kMarker.substr(0, kMarker.size() - 1)) + "\"");
    return script.substr(0, at) + CompletionTable() + script.substr(at + kMarker.size());
}

#include "cli/CompletionTable.h"

#include <set>
#include <stdexcept>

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

// What the script completes for an argument of this kind.
std::string_view KindWord(EArgumentKind kind)
{
    switch (kind) {
    case EArgumentKind::Bank:
        return "bank";
    case EArgumentKind::SampleNumber:
        return "sample";
    case EArgumentKind::SoundFile:
        return "sound";
    case EArgumentKind::SoundFiles:
        return "sound...";
    case EArgumentKind::OutputFile:
        return "output";
    case EArgumentKind::Folder:
        return "folder";
    }
    return "";
}

std::string ArgumentsOf(const TCommandRow& command)
{
    std::string words;
    for (const TArgumentRow& argument : command.Arguments)
        words += (words.empty() ? "" : " ") + std::string(KindWord(argument.Kind));
    return words;
}

std::string OptionsOf(const TCommandRow& command)
{
    std::string words;
    for (const ECommandOption option : command.Options)
        words += (words.empty() ? "" : " ") + std::string(OptionRow(option).Name);
    return words;
}

}  // namespace

std::string CompletionTable()
{
    std::string commands;
    std::set<std::string_view> valued;
    for (const TCommandRow& command : CommandTable()) {
        commands += (commands.empty() ? "" : " ") + std::string(command.Name);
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

#include "app/StartArguments.h"

TStartArguments ParseStartArguments(const std::vector<std::string>& arguments)
{
    TStartArguments parsed;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            return {TStartArguments::TAction::Help, {}, {}};
        } else if (!optionsEnded && (argument == "-V" || argument == "-v" || argument == "--version")) {
            return {TStartArguments::TAction::Version, {}, {}};
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            // Help or version may still follow; an unknown option is told only if they do not.
            if (parsed.Error.empty())
                parsed.Error = "unknown option " + argument;
        } else if (parsed.Bank.empty() && !argument.empty()) {
            parsed.Bank = argument;
        } else if (parsed.Error.empty()) {
            parsed.Error = "only one BANK may be given";
        }
    }
    if (!parsed.Error.empty())
        return {TStartArguments::TAction::Usage, {}, parsed.Error};
    return parsed;
}

std::string StartHelpText()
{
    return "Usage: vevavodadudiva [BANK]\n"
           "Talvo Sound Editor: load, play, extract, add and replace the samples of a sound bank.\n"
           "\n"
           "  BANK           a bank to load at start: its data file (.raw) or its index (.sdt)\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit (-v too)\n";
}

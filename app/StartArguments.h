#pragma once
// What the program's command line asks for: `vevavodadudiva [BANK]`,
// `--help` or `--version`. Read before the window system starts, so that the
// answers need no display.

#include <string>
#include <vector>

struct TStartArguments {
    enum class TAction { Run, Help, Version, Usage };
    TAction Action = TAction::Run;
    std::string Bank;  // to load at start; empty for none
    std::string Error;  // for Usage: what was wrong
};

// `arguments` without the program's name. Help or version anywhere (before
// "--") wins over anything else given.
TStartArguments ParseStartArguments(const std::vector<std::string>& arguments);

std::string StartHelpText();

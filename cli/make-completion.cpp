// make-completion [--zsh | --fish] SCRIPT OUT: soundbank's completion for
// bash (or zsh, or fish), SCRIPT with the command table put in, so that the
// completion knows every command the program has.

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/CompletionTable.h"

int main(int argc, char** argv)
{
    ECompletionShell shell = ECompletionShell::Bash;
    int first = 1;
    if (argc == 4 && std::string(argv[1]) == "--zsh")
        shell = ECompletionShell::Zsh;
    else if (argc == 4 && std::string(argv[1]) == "--fish")
        shell = ECompletionShell::Fish;
    else if (argc != 3)
        first = 0;
    if (first == 0) {
        std::cerr << "usage: make-completion [--zsh | --fish] SCRIPT OUT\n";
        return 2;
    }
    first = argc - 2;
    std::ifstream in(argv[first]);
    std::stringstream script;
    script << in.rdbuf();
    try {
        std::ofstream out(argv[first + 1]);
        out << WithCompletionTable(script.str(), shell);
        out.close();
        if (!in || !out)
            throw std::runtime_error(std::string("cannot read ") + argv[first] + " or write " + argv[first + 1]);
    } catch (const std::exception& failure) {
        std::cerr << "make-completion: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

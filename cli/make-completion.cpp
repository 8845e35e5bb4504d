// make-completion SCRIPT OUT: soundbank's bash completion, SCRIPT with the
// command table put in, so that the completion knows every command the
// program has.

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/CompletionTable.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make-completion SCRIPT OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream script;
    script << in.rdbuf();
    try {
        std::ofstream out(argv[2]);
        out << WithCompletionTable(script.str());
        out.close();
        if (!in || !out)
            throw std::runtime_error(std::string("cannot read ") + argv[1] + " or write " + argv[2]);
    } catch (const std::exception& failure) {
        std::cerr << "make-completion: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

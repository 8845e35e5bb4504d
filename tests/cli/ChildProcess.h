#pragma once
// Runs a program as a child process and collects what it prints, for tests
// that drive an executable from outside.

#include <string>
#include <vector>

struct TRunOptions {
    // Gives the child a pseudo-terminal as stderr instead of a pipe.
    bool StderrOnTerminal = false;
    // When not empty, the child's stdout goes to this file instead of a pipe.
    std::string StdoutPath;
    // "NAME=value" entries added to (or replacing those of) this process's environment.
    std::vector<std::string> Environment;
};

struct TRunResult {
    int ExitStatus = -1;  // -1 when the child did not exit normally
    std::string Out;
    std::string Err;      // from a terminal: with its line endings as "\r\n"
};

// Runs `program` with `args` and stdin from /dev/null, and waits for it.
TRunResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                      const TRunOptions& options = {});

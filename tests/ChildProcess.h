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
    // When not empty, the child's stdin is this file instead of /dev/null.
    std::string StdinPath;
    // "NAME=value" entries added to (or replacing those of) this process's environment.
    std::vector<std::string> Environment;
    // When not empty, the child starts in this folder.
    std::string WorkingDirectory;
    // The child's stdout is a pipe whose reading end is already closed, and
    // the child ignores SIGPIPE, as under a shell or service that ignores it:
    // its writes fail with EPIPE instead of killing it.
    bool StdoutToClosedPipe = false;
    // When not negative, the child gets SIGINT (as from Ctrl+C) this long after it starts.
    int InterruptAfterMs = -1;
};

struct TRunResult {
    int ExitStatus = -1;  // -1 when the child did not exit normally
    std::string Out;
    std::string Err;      // from a terminal: with its line endings as "\r\n"
    // From the SIGINT of InterruptAfterMs to the child's end; -1 when none was sent.
    double SecondsToEndAfterInterrupt = -1;
    // From the child's start to that SIGINT: InterruptAfterMs, or later on a loaded machine.
    double SecondsToInterrupt = -1;
};

// Runs `program` with `args` and stdin from /dev/null (or StdinPath), and waits for it.
TRunResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                      const TRunOptions& options = {});

// Starts `command` (the program first, looked up on PATH unless it has a
// slash) with stdin from /dev/null and stdout
// and stderr to the given files, without waiting, for a test that kills it.
int StartProcess(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath);
// Waits for a started process; its raw wait status.
int WaitForProcess(int pid);

// What a child run under strace needs in its environment: LeakSanitizer
// cannot work in a traced process, so a sanitized child runs without leak checks.
inline constexpr const char* kTracedChildEnvironment = "ASAN_OPTIONS=detect_leaks=0";

// Whether strace is there to run a program under.
bool StraceInstalled();
// Runs `program` under strace with the given filters (for example
// {"-e", "inject=fsync:delay_exit=1500000"}), to slow it or kill it at an
// exact system call. LeakSanitizer cannot work in a traced process, so a
// sanitized child runs without leak checks.
TRunResult RunUnderStrace(const std::vector<std::string>& filters, const std::string& program,
                          const std::vector<std::string>& args);

#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace {

[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.substr(0, e.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

using TClock = std::chrono::steady_clock;

// Reads both descriptors (either may be -1) until each reports its end. A
// terminal's master side ends with EIO once the child has closed its side.
// `due` runs once, at `dueAt`, if the reading lasts that long.
void DrainBoth(int outFd, std::string& out, int errFd, std::string& err,
               std::optional<TClock::time_point> dueAt = {}, const std::function<void()>& due = {})
{
    struct TSource {
        int Fd;
        std::string* Text;
    } sources[2] = {{outFd, &out}, {errFd, &err}};
    for (;;) {
        pollfd fds[2];
        int count = 0;
        TSource* polled[2];
        for (TSource& source : sources)
            if (source.Fd >= 0) {
                fds[count] = {source.Fd, POLLIN, 0};
                polled[count++] = &source;
            }
        if (count == 0)
            return;
        int timeoutMs = -1;
        if (dueAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*dueAt - TClock::now());
            if (left.count() <= 0) {
                due();
                dueAt.reset();
                continue;
            }
            timeoutMs = static_cast<int>(left.count()) + 1;
        }
        if (::poll(fds, static_cast<nfds_t>(count), timeoutMs) < 0) {
            if (errno == EINTR)
                continue;
            Fail("poll");
        }
        for (int k = 0; k < count; ++k) {
            if (fds[k].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(polled[k]->Fd, buffer, sizeof buffer);
            if (n > 0) {
                polled[k]->Text->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno == EIO) {
                ::close(polled[k]->Fd);
                polled[k]->Fd = -1;
            } else if (errno != EINTR) {
                Fail("read");
            }
        }
    }
}

}  // namespace

TRunResult RunProcess(const std::string& program, const std::vector<std::string>& args, const TRunOptions& options)
{
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};  // [0] the parent's end, [1] the child's
    int stdoutFile = -1;
    if (options.StdoutPath.empty()) {
        if (::pipe2(outPipe, O_CLOEXEC) != 0)
            Fail("pipe2");
        if (options.StdoutToClosedPipe) {
            ::close(outPipe[0]);
            outPipe[0] = -1;
        }
    } else {
        stdoutFile = ::open(options.StdoutPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (stdoutFile < 0)
            Fail("open stdout file");
    }
    if (options.StderrOnTerminal) {
        if (::openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, nullptr) != 0)
            Fail("openpty");
        ::fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
    } else if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        Fail("pipe2");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                     options.StdinPath.empty() ? "/dev/null" : options.StdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFile >= 0 ? stdoutFile : outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (!options.WorkingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.WorkingDirectory.c_str());

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = MergedEnvironment(options.Environment);
    std::vector<char*> argvPointers = PointersTo(argv);
    std::vector<char*> envPointers = PointersTo(env);

    // An ignored signal stays ignored in the child across exec.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    if (options.StdoutToClosedPipe)
        ::sigaction(SIGPIPE, &ignore, &previous);

    // Ctrl+C reaches the child whatever this process ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const auto started = TClock::now();
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argvPointers.data(),
                                      envPointers.data());
    if (options.StdoutToClosedPipe)
        ::sigaction(SIGPIPE, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies; ours must go so that the reads see an end.
    for (int fd : {outPipe[1], errPipe[1], stdoutFile})
        if (fd >= 0)
            ::close(fd);
    if (spawned != 0) {
        for (int fd : {outPipe[0], errPipe[0]})
            if (fd >= 0)
                ::close(fd);
        errno = spawned;
        Fail("posix_spawn");
    }

    TRunResult result;
    std::optional<TClock::time_point> interruptAt;
    std::optional<TClock::time_point> interrupted;
    if (options.InterruptAfterMs >= 0)
        interruptAt = started + std::chrono::milliseconds(options.InterruptAfterMs);
    DrainBoth(outPipe[0], result.Out, errPipe[0], result.Err, interruptAt, [&] {
        ::kill(pid, SIGINT);
        interrupted = TClock::now();
    });
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            Fail("waitpid");
    if (interrupted) {
        result.SecondsToEndAfterInterrupt = std::chrono::duration<double>(TClock::now() - *interrupted).count();
        result.SecondsToInterrupt = std::chrono::duration<double>(*interrupted - started).count();
    }
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool StraceInstalled()
{
    return ::access("/usr/bin/strace", X_OK) == 0;
}

TRunResult RunUnderStrace(const std::vector<std::string>& filters, const std::string& program,
                          const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"-f", "-o", "/dev/null"};
    all.insert(all.end(), filters.begin(), filters.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    TRunOptions options;
    options.Environment = {kTracedChildEnvironment};
    return RunProcess("/usr/bin/strace", all, options);
}

int StartProcess(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = command;
    std::vector<char*> argv = PointersTo(args);
    pid_t pid = -1;
    const int result = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw std::runtime_error("cannot start " + command[0]);
    return pid;
}

int WaitForProcess(int pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

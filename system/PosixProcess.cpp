#include "system/NativeProcess.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace Native {
namespace {

int FdOf(TStandardStream stream)
{
    switch (stream) {
    case TStandardStream::Input: return STDIN_FILENO;
    case TStandardStream::Output: return STDOUT_FILENO;
    case TStandardStream::Error: break;
    }
    return STDERR_FILENO;
}

std::atomic<TInterruptHandler> interruptHandler{nullptr};
struct sigaction previousAction {};
bool actionInstalled = false;

extern "C" void OnSignal(int)
{
    if (const TInterruptHandler handler = interruptHandler.load())
        handler();
}

}  // namespace

bool FilesHaveOwners()
{
    return true;
}

uint32_t EffectiveUser()
{
    return ::geteuid();
}

std::string UserNameOf(uint32_t user)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    const std::string number = "uid " + std::to_string(user);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return std::string("user ") + found->pw_name + " (" + number + ")";
    return number;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void ShowUtf8OnConsole() {}

THandle StandardHandle(TStandardStream stream)
{
    return FdOf(stream);
}

bool IsTerminal(TStandardStream stream)
{
    return ::isatty(FdOf(stream)) == 1;
}

std::size_t TerminalColumns(TStandardStream stream)
{
    winsize size{};
    if (::ioctl(FdOf(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

bool CatchInterrupt(TInterruptHandler onInterrupt)
{
    interruptHandler.store(onInterrupt);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;  // reads of the data file go on undisturbed
    sigemptyset(&action.sa_mask);
    actionInstalled = ::sigaction(SIGINT, &action, &previousAction) == 0;
    return actionInstalled;
}

void RestoreInterrupt()
{
    if (actionInstalled)
        ::sigaction(SIGINT, &previousAction, nullptr);
    actionInstalled = false;
    interruptHandler.store(nullptr);
}

void KillThisProcess()
{
    ::raise(SIGKILL);
    ::_exit(137);
}

std::size_t OpenFilesFree(std::size_t enough)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return enough;
    // A new descriptor takes the lowest number free below the limit: those are what is left, whatever
    // is open above it. Counted one by one, and only until there are enough, so that a limit of a
    // million costs no more than one of a few thousand.
    std::size_t free = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur && free < enough; ++fd)
        if (::fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF)
            ++free;
    return free;
}

void AdviseHugePages(void* start, std::size_t bytes)
{
    ::madvise(start, bytes, MADV_HUGEPAGE);
}

}  // namespace Native

#include "system/NativeProcess.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>

#include "system/Utf16Path.h"

namespace Native {
namespace {

DWORD IdOf(TStandardStream stream)
{
    switch (stream) {
    case TStandardStream::Input: return STD_INPUT_HANDLE;
    case TStandardStream::Output: return STD_OUTPUT_HANDLE;
    case TStandardStream::Error: break;
    }
    return STD_ERROR_HANDLE;
}

std::atomic<TInterruptHandler> interruptHandler{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    const TInterruptHandler handler = interruptHandler.load();
    if (!handler)
        return FALSE;
    handler();
    return TRUE;
}

}  // namespace

bool FilesHaveOwners()
{
    return false;
}

uint32_t EffectiveUser()
{
    return 0;
}

std::string UserNameOf(uint32_t user)
{
    return "uid " + std::to_string(user);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int k = 0; k < count; ++k)
        arguments.push_back(Utf8FromWide(wide[k]));
    ::LocalFree(wide);
    return arguments;
}

void ShowUtf8OnConsole()
{
    ::SetConsoleOutputCP(CP_UTF8);
}

THandle StandardHandle(TStandardStream stream)
{
    const HANDLE handle = ::GetStdHandle(IdOf(stream));
    return handle == INVALID_HANDLE_VALUE || handle == nullptr ? kNoHandle : reinterpret_cast<THandle>(handle);
}

bool IsTerminal(TStandardStream stream)
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(IdOf(stream)), &mode) != 0;
}

std::size_t TerminalColumns(TStandardStream stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(IdOf(stream)), &info))
        return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool CatchInterrupt(TInterruptHandler onInterrupt)
{
    interruptHandler.store(onInterrupt);
    return ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

void RestoreInterrupt()
{
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    interruptHandler.store(nullptr);
}

void KillThisProcess()
{
    // As a crash or Task Manager's End task: no unwinding, no clean-up, handles closed by the system.
    ::TerminateProcess(::GetCurrentProcess(), 137);
    ::ExitProcess(137);
}

std::size_t OpenFilesFree(std::size_t enough)
{
    return enough;
}

void AdviseHugePages(void*, std::size_t) {}

}  // namespace Native

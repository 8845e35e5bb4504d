#include "system/NativeLibrary.h"

#include <windows.h>

#include <cstring>

#include "system/NativeFiles.h"
#include "system/Utf16Path.h"

namespace Native {
namespace {

// The folder the running .exe lies in, with its closing backslash.
std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

void* OpenLibrary(const char* name, std::string& reason)
{
    // By its full path, so that the DLLs it imports are looked for in its folder first.
    const std::wstring path = ProgramFolder() + WideFromUtf8(name);
    HMODULE library = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        reason = ErrorText(static_cast<TError>(::GetLastError()));
    return reinterpret_cast<void*>(library);
}

void* LibrarySymbol(void* library, const char* symbol)
{
    const FARPROC function = ::GetProcAddress(static_cast<HMODULE>(library), symbol);
    // dlsym's kind of answer: a function's address as a data pointer, which ISO C++ leaves to the system.
    void* address = nullptr;
    static_assert(sizeof address == sizeof function);
    std::memcpy(&address, &function, sizeof address);
    return address;
}

}  // namespace Native

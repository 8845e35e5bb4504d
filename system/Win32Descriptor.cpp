#include "system/NativeDescriptor.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Native {

TError OpenRuntimeDescriptor(THandle file, int& descriptor)
{
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), reinterpret_cast<HANDLE>(file), ::GetCurrentProcess(), &copy, 0,
                           FALSE, DUPLICATE_SAME_ACCESS))
        return static_cast<TError>(::GetLastError());
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(copy, start, nullptr, FILE_BEGIN)) {
        const auto error = static_cast<TError>(::GetLastError());
        ::CloseHandle(copy);
        return error;
    }
    // The descriptor owns the duplicate from here on: closing it closes the duplicate.
    descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(copy);
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    return 0;
}

void CloseRuntimeDescriptor(int descriptor)
{
    ::_close(descriptor);
}

}  // namespace Native

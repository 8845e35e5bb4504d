#pragma once
// Shared libraries opened while the program runs, not linked: dlopen on POSIX
// (PosixLibrary.cpp), where the system's search finds them by soname;
// LoadLibraryExW on Windows (Win32Library.cpp), where the DLLs are looked for
// beside the program's own .exe only, never in the current folder or on PATH,
// and the DLLs they import beside them too.

#include <string>

namespace Native {

// Opens the library `name` (a soname, or a DLL's file name), never to be
// closed; nullptr with the system's reason in `reason` when it cannot be
// loaded.
void* OpenLibrary(const char* name, std::string& reason);
// The address of `symbol` in `library`; nullptr when it has none.
void* LibrarySymbol(void* library, const char* symbol);

}  // namespace Native

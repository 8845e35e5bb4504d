#pragma once
// Shared libraries opened while the program runs, not linked (dlopen,
// PosixLibrary.cpp). POSIX only: the Windows build uses no general sound
// library, reading and writing WAV with our own code alone.

#include <string>

namespace Native {

// Opens the library `soname`, never to be closed; nullptr with the system's
// reason in `reason` when it cannot be loaded.
void* OpenLibrary(const char* soname, std::string& reason);
// The address of `symbol` in `library`; nullptr when it has none.
void* LibrarySymbol(void* library, const char* symbol);

}  // namespace Native

#pragma once
// What the commands ask of the system about the process itself: who runs it
// (for the trust given to hidden files), its standard streams and whether
// they are terminals, Ctrl+C, and ending it abruptly. POSIX in
// PosixProcess.cpp, Win32 in Win32Process.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "system/NativeFiles.h"

namespace Native {

// Whether files carry owners and permission bits that tell users apart
// (POSIX); on Windows the bank's folder's access control decides who may
// write there, and hidden files are trusted as on FAT today.
bool FilesHaveOwners();
// The effective user (0 for root); 0 where files have no owners.
uint32_t EffectiveUser();
// "user NAME (uid N)", or "uid N" when the name is not known.
std::string UserNameOf(uint32_t user);

// The command line as UTF-8: argv on POSIX; on Windows the UTF-16 command line, since argv is in the
// ANSI code page, which cannot spell most names.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
// Text written to a console is shown as UTF-8 (Windows' console otherwise reads the ANSI code page).
void ShowUtf8OnConsole();

enum class TStandardStream { Input, Output, Error };
THandle StandardHandle(TStandardStream stream);
bool IsTerminal(TStandardStream stream);
// The terminal's width in columns; 0 when the stream is no terminal.
std::size_t TerminalColumns(TStandardStream stream);

// Ctrl+C calls `onInterrupt` (from a signal handler or another thread: it may only store to atomics)
// until RestoreInterrupt(); false when it could not be installed.
using TInterruptHandler = void (*)();
bool CatchInterrupt(TInterruptHandler onInterrupt);
void RestoreInterrupt();

// Ends the process at once, with no unwinding and no clean-up, as a crash or a kill would (SIGKILL,
// TerminateProcess).
[[noreturn]] void KillThisProcess();

// How many more files the process may open now: the descriptors below its limit that none of its files
// holds (a file opened before, or inherited, takes one), counted up to `enough`, which is all the caller
// asks; `enough` where the system sets no limit of its own (Windows' handles run out only with memory).
std::size_t OpenFilesFree(std::size_t enough);

// A hint that a large buffer be kept in huge pages; nothing where there are none.
void AdviseHugePages(void* start, std::size_t bytes);

}  // namespace Native

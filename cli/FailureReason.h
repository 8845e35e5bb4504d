#pragma once
// How soundbank words a failure: "FILE: reason", with FILE as the user typed
// it (TypedPaths.h), a message's reason as the terminal words its kind
// (TerminalMessage.h) and, where the system refused a step, the system's own
// reason ("No space left on device", for a disk that took a write only in
// part too) rather than the window's code ("I/O error 112", "Disk full"). A
// bank whose index is missing is named by its data file.

#include <exception>
#include <string>

// `bank`: the BANK typed on the command line, empty for none. Without the
// closing full stop.
std::string FailureReasonFor(const std::exception& failure, const std::string& bank);

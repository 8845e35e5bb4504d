#pragma once
// The file a failure is about, whichever kind of failure it is: the file an
// I/O step failed on, or the sound file that could not be used. Front ends
// show it the same way for both: the command line as "FILE: reason", the
// window as the error box's second line.

#include <exception>
#include <string>

// Empty when no one file is to blame.
std::string FailedFile(const std::exception& failure);

#pragma once
// A C runtime file descriptor over an open file, for a C library that reads
// and writes through one (libsndfile's sf_open_fd). On POSIX it is the file's
// own descriptor (PosixDescriptor.cpp). On Windows, where a file is a HANDLE,
// it is a descriptor of the C runtime that the program and the DLLs it loads
// share (msvcrt), made over a duplicate of the handle (Win32Descriptor.cpp),
// and placed at the file's start: the program's own reads and writes go to
// offsets, and on Windows they move the position the duplicate shares.

#include "system/NativeFiles.h"

namespace Native {

TError OpenRuntimeDescriptor(THandle file, int& descriptor);
// Closes what OpenRuntimeDescriptor made, never the file itself.
void CloseRuntimeDescriptor(int descriptor);

}  // namespace Native

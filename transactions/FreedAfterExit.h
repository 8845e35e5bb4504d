#pragma once
// The space of the old files a committed change hands over, freed just after
// the process ends rather than before. Removing a large file costs as long as
// freeing its blocks and dropping its cached pages (a 1 GiB data file: about
// half a second, most of a rewrite's last step), and a process ends only once
// the files it removed are freed. A process that asks for it (soundbank) holds
// each old file open while its name is removed, which frees nothing yet, and
// when its command is done hands what it holds to a child process that waits
// for it to end and then closes them. The names go at the same point of the
// change as before; only the blocks outlive the command by a moment. Anywhere
// else (the window, tests) old files are removed and freed at once.

#include <string>

// Asks for it, for the rest of the process.
void FreeOldFilesAfterExit();

// Removes the name of an old file the change no longer needs, quietly; held
// open first when asked to.
void RemoveOldFileQuietly(const std::string& path);

// Hands what is held to a child process that closes it once this one has
// ended; never fails (without a child, the files are freed now).
void ReleaseOldFiles();

#pragma once
// The names of the hidden files this program leaves beside a file it works
// on: a bank's lock, journal, set-aside old files, temporary files and undo
// history, and an output file's temporary name.
//
// Each is the stem of the file's own name and a suffix of a fixed set, so
// that a hidden name maps back to exactly one file: "b.raw" and ".b.raw" in
// one folder have stems ".b.raw" and "..b.raw", and never share a name. A
// name too long to take a suffix within the filesystem's 255 bytes has a
// stem cut short and closed with a hash of the whole name.

#include <string>

// ".NAME", or for a long NAME its start, "~" and 16 hex digits of its hash.
std::string HiddenStem(const std::string& fileName);

// Whether `name` has the shape of a hidden file of this program (of any
// bank or output in its folder): a dot, then one of the fixed suffixes.
bool IsHiddenWorkingName(const std::string& name);

// Whether `name` is "<stem of fileName>.<digits><suffix>", and so one of
// that file's numbered hidden files with the given suffix (".tmp").
bool IsNumberedHiddenNameOf(const std::string& name, const std::string& fileName, const std::string& suffix);

// Whether `name` is "<some stem>.<digits><suffix>": a numbered hidden file
// with that suffix of any file in its folder.
bool IsNumberedHiddenName(const std::string& name, const std::string& suffix);

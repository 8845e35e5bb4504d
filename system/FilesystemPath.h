#pragma once
// std::filesystem beside the program's own paths, which are UTF-8. On Windows
// a path made from a std::string is read in the ANSI code page, which cannot
// spell most names, and a path's string() is written in it: these go through
// UTF-16 instead, and give names back with '/' between them, as the program
// joins its own. On POSIX they are the plain conversions.

#include <filesystem>
#include <string>
#include <system_error>

#include "system/NativeFiles.h"

namespace Native {

std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);
// The system's code (as TError) for a std::filesystem failure, whichever category it came in.
TError ErrorOf(const std::error_code& error);

}  // namespace Native

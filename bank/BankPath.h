#pragma once
// Where a bank's index lives.

#include <string>

// The data path with its last four characters (not bytes: paths are UTF-8)
// replaced by ".sdt". "bank.raw" -> "bank.sdt"; a path of four characters or
// fewer gives ".sdt".
std::string IndexPathOf(const std::string& dataPath);

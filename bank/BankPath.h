#pragma once
// Which bank is current, and where its index lives.

#include <string>

// Full path of the current bank's data file; empty until Load or New.
extern std::string BankPath;

// The data path with its last four characters (not bytes: paths are UTF-8)
// replaced by ".sdt". "bank.raw" -> "bank.sdt"; a path of four characters or
// fewer gives ".sdt".
std::string IndexPathOf(const std::string& dataPath);

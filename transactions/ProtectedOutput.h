#pragma once
// Outputs that would write over a bank: its own two files, and any bank's
// hidden working files (HiddenNames.h). An output is told from them by which
// file it is, not only by how its path is spelled, so that a link, another
// path to the same file, or standard output the shell opened on one of them
// (">> b.sdt", "1<>b.raw") is refused like the name itself.

#include <string>
#include <vector>

// Refuses the output file `path` (`named`: whether anything is at it, known
// already) when it is one of `bankFiles` or has a hidden working name.
void RefuseBankFileAsOutput(const std::string& path, bool named, const std::vector<std::string>& bankFiles);

// Refuses standard output, written as "-", when it is one of `bankFiles` or
// a hidden working file beside them. A pipe, a terminal or a device is no one's file.
void RefuseBankFileAsStandardOutput(const std::vector<std::string>& bankFiles);

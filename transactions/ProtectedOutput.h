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

// The bank's own files as a batch of outputs is told from them: whether each
// is there is looked at once, when the batch begins, so that an output that
// is not there yet (a new name, as most of a batch's are) costs no look at
// them; one that is there is compared with them as it is now.
class TProtectedFiles {
public:
    explicit TProtectedFiles(const std::vector<std::string>& bankFiles);
    // As RefuseBankFileAsOutput.
    void RefuseAsOutput(const std::string& path, bool named) const;

private:
    std::vector<std::string> files_;
    std::vector<bool> present_;
};

// Refuses standard output, written as "-", when it is one of `bankFiles` or
// a hidden working file beside them. A pipe, a terminal or a device is no one's file.
void RefuseBankFileAsStandardOutput(const std::vector<std::string>& bankFiles);

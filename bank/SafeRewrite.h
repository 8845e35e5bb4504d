#pragma once
// Replacing files without ever leaving a damaged one.
//
// A TReplacement is the new version of a file, written to a temporary file in
// the target's folder (a target reached through a symbolic link is the link's
// real file, so the link stays a link). CommitReplacements() puts one or two
// finished replacements in place: on any failure, or if the process dies
// half-way and RecoverInterruptedCommit() runs before the next use, every
// target is byte for byte as it was. Temporary files of a replacement that is
// not committed are removed when it is destroyed.

#include <string>
#include <vector>

#include "FileSteps.h"

class TReplacement {
public:
    explicit TReplacement(const std::string& target);
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;
    ~TReplacement();

    TFile& File() { return file_; }
    const std::string& Target() const { return target_; }

private:
    friend void CommitReplacements(const std::vector<TReplacement*>& replacements);
    void Finish();  // flush to disk, keep the old file's permissions, close

    std::string target_;
    std::string tempPath_;
    TFile file_;
    bool committed_ = false;
};

void CommitReplacements(const std::vector<TReplacement*>& replacements);

// Finishes the story of a commit that a killed process left half-done beside
// this data file: rolls both files back to their old versions. Quiet and
// cheap when there is nothing to do.
void RecoverInterruptedCommit(const std::string& dataPath);

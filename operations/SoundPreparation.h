#pragma once
// The sound files a command puts into a bank, opened under the same progress
// as the writing that follows. Opening decodes a compressed file and converts
// a rate in full before the bank is touched, which for a long file takes far
// longer than the writing: when any file needs it, that work is the first
// half of the progress (each file its share by size) and the writing the
// second (each file's share of the first half is its size, so a file that is
// only read skips its share); otherwise the writing is all of it. Either way
// the progress moves from the start, and a Cancel (a throwing progress)
// leaves the bank alone. Nothing is read to decide this beforehand.
//
// However many files there are, they hold no file open once prepared: the
// decoded or converted audio of all of them waits in one scratch file, and a
// WAV file read as it is copied is closed until then, and refused if it is
// then not the version that was checked (SoundSource.h). So a folder of
// thousands of files goes in under any limit on open files.

#include <cstdint>
#include <string>
#include <vector>

#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"

class TSoundPreparation {
public:
    TSoundPreparation(TOperationProgress progress, const std::vector<std::string>& paths, int32_t rate);

    // Opens the k-th of the paths given for the bank at `dataPath`; the
    // source lives no longer than this preparation.
    TSoundSource Open(std::size_t k, const std::string& dataPath);
    // The progress for the writing, once every file is open.
    TOperationProgress Writing() const;

private:
    TOperationProgress progress_;
    std::vector<std::string> paths_;
    int32_t rate_;
    std::vector<int64_t> before_;  // the sizes of the files before the k-th
    std::vector<int64_t> weight_;  // the k-th's own
    int64_t totalWeight_ = 0;
    bool prepared_ = false;  // some file was decoded or converted: the writing is the second half
    TFile scratch_;          // the decoded and converted audio of every file, back to back
};

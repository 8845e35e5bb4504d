#pragma once
// A file written for the user, such as an extracted WAV.
//
// A regular file (or a new name) is written where no one sees it (an unnamed
// O_TMPFILE, or a temporary name where the filesystem has none) and put in
// place, replacing any old file, only once it is complete and on the disk:
// a failed or killed command leaves the old file as it was and nothing else.
// A device or a FIFO that already exists, and "-" (standard output), are
// written in place, in order, so that the output can be piped on.

#include <string>
#include <vector>

#include "bank/FileSteps.h"
#include "transactions/FinishedOutput.h"

class TOutputFolder;

class TOutputFile {
public:
    // Refuses an output that is one of `protectedFiles` (the bank's own files).
    // A file of a batch written to one folder names that folder's
    // TOutputFolder, which does the folder's share of the work once for all,
    // the bank's files told apart (TProtectedFiles) among it.
    TOutputFile(const std::string& path, const std::vector<std::string>& protectedFiles,
                TOutputFolder* batch = nullptr);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    ~TOutputFile();

    TFile& File() { return file_; }
    // Flushes the file and puts it in place; a file of a batch is handed to
    // its folder instead, which flushes and names it with others.
    void Commit();

private:
    std::string target_;
    std::string tempPath_;  // the named temporary file, when there is one
    TFile file_;
    TOutputFolder* batch_ = nullptr;  // flushes and names the file with others of the batch
    bool unnamed_ = false;
    bool inPlace_ = false;
    bool committed_ = false;
};

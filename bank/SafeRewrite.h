#pragma once
// Changing bank files without ever leaving a damaged one.
//
// A TReplacement is the new version of a file, written to a temporary file in
// the target's folder (a target reached through a symbolic link is the link's
// real file, so the link stays a link). CommitReplacements() puts one or two
// finished replacements in place together. A TAppendJournal lets a command
// append to files and still take the appends back.
//
// While a change is under way, a journal beside the data file says how to
// undo it. On a failure the change is undone at once; if the process dies,
// the next command repairs the bank from the journal before anything else
// (RepairInterruptedChange, run under the bank's lock: see BankLock.h). Either
// way every file ends byte for byte as it was.

#include <cstdint>
#include <string>
#include <utility>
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

// Puts the replacements in place, all or none; the first is the bank's data
// file when there are several.
void CommitReplacements(const std::vector<TReplacement*>& replacements);

class TAppendJournal {
public:
    // Journals the files' current lengths beside the data file.
    TAppendJournal(const std::string& dataPath, const std::vector<std::pair<std::string, int64_t>>& lengths);
    TAppendJournal(const TAppendJournal&) = delete;
    TAppendJournal& operator=(const TAppendJournal&) = delete;
    // Not committed: cuts every file back to its journalled length.
    ~TAppendJournal();

    // The appends stand: removes the journal.
    void Commit();

private:
    std::string journal_;
    std::vector<std::pair<std::string, int64_t>> lengths_;  // real paths, not links
    bool committed_ = false;
};

// Undoes a change that a killed process left half-done beside this data file,
// and removes what it left behind. Call only while holding the bank's lock.
void RepairInterruptedChange(const std::string& dataPath);

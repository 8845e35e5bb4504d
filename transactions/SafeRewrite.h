#pragma once
// Changing a bank's files without ever leaving a damaged one. Used inside a
// TBankChange (BankTransaction.h), which holds the bank's exclusive lock.
//
// A rewrite writes each new version to a temporary file beside its target
// (TReplacement); CommitRewrite() journals them, puts them in place together
// and commits (JournaledChange.h). On a failure the change is undone at once;
// if the process dies, the next command undoes it from the journal (see
// BankRecovery.h). Either way every file ends byte for byte as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "transactions/BankTransaction.h"
#include "transactions/Journal.h"

class TReplacement {
public:
    // The new version of the bank file at `target` (a real path, not a link).
    explicit TReplacement(const std::string& target);
    // The new version is the complete file `existing`, one of the bank's
    // hidden files (an undo history's), taken under a temporary name: a
    // second link where the filesystem has them (the caller removes
    // `existing` once committed), else `existing` renamed, and renamed back
    // unless committed.
    TReplacement(const std::string& target, const std::string& existing);
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;
    ~TReplacement();

    TFile& File() { return file_; }

private:
    friend void CommitRewrite(const TBankChange& change, const std::vector<TReplacement*>& replacements);
    void Finish();  // flush to disk, keep the old file's permissions, close

    std::string target_;
    std::string tempPath_;
    TFile file_;
    std::string adoptedFrom_;
    bool linked_ = false;
    bool committed_ = false;
};

// Puts the new versions of the bank's files in place, all or none, inside
// `change`. An old file is swapped out in one step where the filesystem can
// (renameat2's exchange), and renamed aside first where it cannot (exFAT,
// FAT, many network mounts); the folder is flushed before the journal goes.
// The old files go to the change's keeper, if it has one.
void CommitRewrite(const TBankChange& change, const std::vector<TReplacement*>& replacements);

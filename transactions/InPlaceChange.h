#pragma once
// Changing a bank file where it lies, for a change that touches a small part
// of a large file (a sample replaced by one of the same length, or the last
// sample replaced): only the stretches written over, and the end, cost
// anything. Used inside a TBankChange (BankTransaction.h).
//
// Before a byte is written, the old bytes of every stretch are copied into
// the journal itself (Journal.h, an overwrite step), which is flushed before
// it takes its name. The caller then writes the new bytes and sets the new
// lengths into File(k); Commit() flushes the files it wrote (their bytes
// alone where their length stayed) and removes the journal, its commit
// point. A failure puts the old bytes back at once; a killed process has them
// put back by the next command (BankRecovery.h).
//
// While another program still reads the bank (ReaderShare.h), the change is
// written to copies of its files instead, put in place by a rewrite
// (SafeRewrite.h): the reader keeps the file it opened, unmixed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "transactions/BankTransaction.h"
#include "transactions/Journal.h"
#include "transactions/JournaledChange.h"
#include "transactions/SafeRewrite.h"

// One bank file changed in place: the stretches of it about to be written
// over (in order, apart, inside its old length) and the length it will have.
// A file that is to be cut must have its cut-off end inside the last stretch.
// One with no stretch of any length and its length kept is a promise that
// nothing is written to it: it is neither saved nor flushed.
struct TInPlaceTarget {
    TFile* File;
    int64_t OldLength;
    int64_t NewLength;
    std::vector<TByteRange> Regions;
};

class TInPlaceChange {
public:
    // Saves the old bytes and writes the journal (or, while the bank is
    // being read, copies its files); nothing is changed yet.
    TInPlaceChange(const TBankChange& change, const std::vector<TInPlaceTarget>& targets);
    TInPlaceChange(const TInPlaceChange&) = delete;
    TInPlaceChange& operator=(const TInPlaceChange&) = delete;
    // Not committed, it puts every saved byte back and the old lengths.

    // Where the new bytes of target `k` go: the bank file, or its copy.
    TFile& File(std::size_t k);
    bool WritesInPlace() const { return copies_.empty(); }

    // The new bytes stand: flushes and closes every file written, removes
    // the journal or hands it to the change's keeper (or puts the copies in
    // place).
    void Commit();

private:
    const TBankChange& bankChange_;
    std::vector<TInPlaceTarget> targets_;
    std::vector<std::unique_ptr<TReplacement>> copies_;
    TJournaledChange change_;  // last: its undo runs before the files above go
};

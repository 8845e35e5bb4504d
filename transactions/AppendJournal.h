#pragma once
// An append to a bank's files, made safe by journaling their lengths first:
// a failure or a kill before the commit cuts every file back to the length
// it had (JournaledChange.h). Used inside a TBankChange (BankTransaction.h).

#include <cstdint>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "transactions/BankTransaction.h"
#include "transactions/JournaledChange.h"

// One file a command appends to: its length now and the length it will reach.
struct TAppendTarget {
    TFile* File;
    int64_t OldLength;
    int64_t NewLength;
};

class TAppendJournal {
public:
    // Journals the targets' lengths and a fingerprint of what they hold.
    TAppendJournal(const TBankChange& change, const std::vector<TAppendTarget>& targets);

    // The appends stand: flushes and closes every file, then removes the journal.
    void Commit();

private:
    TJournaledChange change_;
    IBeforeImageKeeper* keeper_;
    std::vector<TFile*> appended_;
};

#pragma once
// The one way commands reach a bank's files.
//
// A change (Add, New, Replace, and whatever else writes) is a TBankChange:
// it refuses names a bank cannot safely have, takes the bank's exclusive
// lock, finishes what a killed command left, and reads the index it builds
// on inside the lock, so that it never works from a stale copy. Its files are
// then written through SafeRewrite.h, AppendJournal.h or InPlaceChange.h and
// committed (JournaledChange.h) before the lock goes.
//
// A reader takes the shared lock just long enough to read what it needs and
// open the data file (ReadBank), so it sees the bank wholly before or wholly
// after any change, and never holds back a change while it plays or copies;
// the data file it reads on is kept from changes in place (ReaderShare.h).
// A reader that may not write the bank's folder, where no lock file is there
// to take, holds the data file shared before it reads the index, and after
// reading compares every byte of the index and which files the names lead
// to: what it read is one state of the bank whatever the grain of the
// files' times. A journal it finds while a lock file is there is a change
// under way, which it waits for under the lock.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "bank/IndexRecord.h"
#include "transactions/BankLock.h"
#include "transactions/BeforeImageKeeper.h"

class TBankChange {
public:
    // `keeper`, when given, is handed what each commit inside this change
    // replaced (an undo history); otherwise that is removed.
    explicit TBankChange(const std::string& dataPath, IBeforeImageKeeper* keeper = nullptr);
    TBankChange(const TBankChange&) = delete;
    TBankChange& operator=(const TBankChange&) = delete;

    const TBankFiles& Files() const { return files_; }
    IBeforeImageKeeper* Keeper() const { return keeper_; }

    // Both bank files, opened for writing (a read-only bank is refused here).
    TFile OpenData() const { return TFile::OpenExisting(files_.DataPath(), TFileAccess::ReadWrite); }
    TFile OpenIndex() const { return TFile::OpenExisting(files_.IndexPath(), TFileAccess::ReadWrite); }

private:
    TBankFiles files_;
    std::optional<TBankLock> lock_;
    IBeforeImageKeeper* keeper_;
};

// Runs `read` on the bank's files under its shared lock, after repairing
// (under the exclusive lock) a change a killed command left half-done. A
// bank whose repair cannot be done or trusted is not read.
void ReadBank(const std::string& dataPath, const std::function<void(const TBankFiles&)>& read);

#pragma once
// What Delete, Insert, Move and Set share: the bank opened for a change, its
// index scanned once, and its new layout written by the one rewrite
// (BankRewrite.h) or, where the result is the same, where the files lie.
// Every sample the command does not name keeps its bytes and its record,
// only its offset follows the layout. No record is held but those asked for,
// so memory does not grow with the bank.

#include <string>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/BankRewrite.h"
#include "operations/IndexScan.h"
#include "operations/Progress.h"
#include "transactions/BankTransaction.h"

// The bank locked, both files open for writing, the index scanned inside the
// lock and, with `expected` (what the window shows), compared with it.
class TBankEdit {
public:
    // What the change replaces goes to `keeper`, if given (an undo history).
    TBankEdit(const std::string& dataPath, const std::vector<TIndexRecord>* expected,
              IBeforeImageKeeper* keeper = nullptr);

    const TBankFiles& Files() const { return change_.Files(); }
    const TBankChange& Change() const { return change_; }
    TFile& Data() { return data_; }
    TFile& Index() { return index_; }
    int64_t Count() const { return layout_.Count; }
    // The samples lie back to back from the data file's start to its end, so a
    // change at the end or of the index alone can be written in place.
    bool BackToBack() const { return layout_.BackToBack; }
    // The record of row `row` as the index holds it.
    TIndexRecord RecordAt(int64_t row);

    // Replaces both files with the bank `steps` lay out (BankRewrite.h).
    // Returns the new records.
    std::vector<TIndexRecord> Rewrite(const std::vector<TRewriteStep>& steps, const TOperationProgress& progress = {});
    // What a change returns: the records only for a window, which shows
    // them (the expected ones, `change` applied), none otherwise.
    template <typename Change> std::vector<TIndexRecord> Shown(Change change) const
    {
        if (!expected_)
            return {};
        std::vector<TIndexRecord> records = *expected_;
        change(records);
        return records;
    }

private:
    TBankChange change_;
    TFile index_;
    TFile data_;
    const std::vector<TIndexRecord>* expected_;
    TIndexLayout layout_;
};

#pragma once
// What Delete, Insert, Move and Set share: the bank opened for a change and
// its new layout written in one rewrite. Every sample the command does not
// name keeps its bytes and its record, only its offset follows the layout.

#include <string>
#include <string_view>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

// One sample of the rewritten bank: an old one (by its 0-based row) or a new sound.
struct TRewrittenSample {
    int OldRow = -1;
    TSoundSource* Sound = nullptr;
    // For an old sample: the record it keeps but for its offset (its size stays).
    TIndexRecord Record{};
};

// The bank locked, both files open for writing, the index read inside the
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
    const std::vector<TIndexRecord>& Records() const { return records_; }
    int Count() const { return static_cast<int>(records_.size()); }

    // Raises "There is no sample N to `verb`" unless 0 <= row < Count().
    void RequireSample(int row, std::string_view verb) const;
    // The samples lie back to back from the data file's start to its end, so a
    // change at the end or of the index alone can be written in place.
    bool BackToBack() const;
    // An old sample as it stands, for Rewrite().
    TRewrittenSample Kept(int row) const { return {row, nullptr, records_.at(static_cast<std::size_t>(row))}; }

    // Replaces both files with the samples in this order, back to back, in one
    // rewrite (SafeRewrite.h). Returns the new records.
    std::vector<TIndexRecord> Rewrite(const std::vector<TRewrittenSample>& samples,
                                      const TOperationProgress& progress = {});

private:
    TBankChange change_;
    TFile index_;
    TFile data_;
    std::vector<TIndexRecord> records_;
    int64_t dataSize_;
};

#pragma once
// The one in-memory model of the current bank: one index record per sample,
// in index order, and at most one selected row. Row k is "Sound k+1.wav".
// Rows are only appended or all removed, never reordered.
//
// A loaded bank's rows are read from its index as they are asked for
// (IndexSnapshot.h), a block at a time: a million rows cost what is shown.
// A change planned from the rows (Records()) reads them all into memory
// first, checked to be what the bank held when it was loaded; a table that
// was changed holds its records (20 bytes a row) from then on. Values are
// shown as decimal text on demand.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/IndexSnapshot.h"

// The columns, in display order after the caption.
enum TSampleColumn : int { ColSize = 0, ColOffset = 1, ColSampleRate = 2, ColLoopStart = 3, ColLoopEnd = 4 };
inline constexpr int kSampleColumnCount = 5;

// The list's headers: the caption's, then the five columns'.
inline constexpr const char* kSampleHeaders[kSampleColumnCount + 1] = {
    "Index", "Size (byte)", "Start Pos(Byte)", "Sample Rate(Hz)", "Loop Start", "Loop End",
};

// The field a column shows: the one place columns meet records.
int32_t& FieldOfColumn(TIndexRecord& record, int column);
int32_t FieldOfColumn(const TIndexRecord& record, int column);

// A view's way to follow the table.
class ISampleTableObserver {
public:
    virtual ~ISampleTableObserver() = default;
    virtual void TableAboutToReset() {}
    virtual void TableReset() {}
    virtual void RowsAboutToBeAppended(int /*first*/, int /*last*/) {}
    virtual void RowsAppended(int /*first*/, int /*last*/) {}
    virtual void RowsChanged(int /*first*/, int /*last*/) {}
    virtual void SelectionChanged() {}
};

class TSampleTable {
public:
    void SetObserver(ISampleTableObserver* observer) { observer_ = observer; }

    void Clear();
    void AddRecord(const TIndexRecord& record);
    // Appends many rows at once.
    void AddRecords(std::vector<TIndexRecord> records);
    // Every row anew (the bank read again); the selected row stays selected
    // where it still exists when `keepSelection`.
    void Reset(std::vector<TIndexRecord> records, bool keepSelection);
    // Every row anew, read from `index` as the rows are asked for (Load).
    void Reset(TIndexSnapshot index, bool keepSelection);

    int Count() const { return index_ ? index_->Count() : static_cast<int>(records_.size()); }
    // Row k as loaded; TStaleBankError where the index no longer holds it.
    TIndexRecord RecordAt(int k) const;
    // Row k to be painted, never failing (IndexSnapshot::Shown).
    TIndexRecord ShownRecordAt(int k) const;
    std::string CaptionOf(int k) const;
    int32_t GetColumn(int k, int column) const;
    // Replaces every row's values at once (Replace).
    void SetRecords(std::vector<TIndexRecord> records);
    // Every row, for a change planned from them: read into memory where they
    // are read from the index, TStaleBankError where it no longer holds them.
    const std::vector<TIndexRecord>& Records() const;
    // Every row to be shown (as ShownRecordAt), a block at a time, without holding them all.
    void ForEachRecordBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const;
    // Whether the table shows exactly the records of `index`.
    bool Shows(const TIndexSnapshot& index) const;

    int SelectedCount() const { return selected_ ? 1 : 0; }
    std::optional<int> SelectedRow() const { return selected_; }
    // Selects row k, or nothing; tells the observer only when it changes.
    void Select(std::optional<int> k);

private:
    // The rows as records of its own from now on: the same rows, held
    // (a change is planned from them, or made to them).
    void HoldRecords() const;

    mutable std::vector<TIndexRecord> records_;
    // While set, the rows are read from it and records_ is empty.
    mutable std::optional<TIndexSnapshot> index_;
    std::optional<int> selected_;
    ISampleTableObserver* observer_ = nullptr;
};

// "Sound 3.wav"
std::string SampleCaption(int32_t number);

#pragma once
// The one in-memory model of the current bank: one index record per sample,
// in index order, and at most one selected row. Row k is "Sound k+1.wav".
// Rows are only appended or all removed, never reordered.
//
// Values are held as the records themselves and shown as decimal text on
// demand, which keeps a million-row bank in about 20 MiB.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"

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
    // Appends many rows at once (Load).
    void AddRecords(std::vector<TIndexRecord> records);
    // Every row anew (the bank read again); the selected row stays selected
    // where it still exists when `keepSelection`.
    void Reset(std::vector<TIndexRecord> records, bool keepSelection);

    int Count() const { return static_cast<int>(records_.size()); }
    const TIndexRecord& RecordAt(int k) const { return records_.at(static_cast<std::size_t>(k)); }
    std::string CaptionOf(int k) const;
    int32_t GetColumn(int k, int column) const;
    void SetColumn(int k, int column, int32_t value);
    // Replaces every row's values at once (Replace).
    void SetRecords(std::vector<TIndexRecord> records);
    const std::vector<TIndexRecord>& Records() const { return records_; }

    int SelectedCount() const { return selected_ ? 1 : 0; }
    std::optional<int> SelectedRow() const { return selected_; }
    // Selects row k, or nothing; tells the observer only when it changes.
    void Select(std::optional<int> k);

private:
    std::vector<TIndexRecord> records_;
    std::optional<int> selected_;
    ISampleTableObserver* observer_ = nullptr;
};

// "Sound 3.wav"
std::string SampleCaption(int32_t number);

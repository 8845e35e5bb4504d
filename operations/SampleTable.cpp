#include "SampleTable.h"

#include <stdexcept>

TIndexRecord TSampleRow::Record() const
{
    return TIndexRecord{Values[ColOffset], Values[ColSize], Values[ColSampleRate], Values[ColLoopStart],
                        Values[ColLoopEnd]};
}

TSampleRow TSampleRow::FromRecord(int32_t captionNumber, const TIndexRecord& r)
{
    return TSampleRow{captionNumber, {r.Size, r.Offset, r.SampleRate, r.LoopStart, r.LoopEnd}};
}

std::string SampleCaption(int32_t number)
{
    return "Sound " + std::to_string(number) + ".wav";
}

void TSampleTable::Clear()
{
    if (observer_)
        observer_->TableAboutToReset();
    const bool hadSelection = selected_.has_value();
    rows_.clear();
    rows_.shrink_to_fit();
    selected_.reset();
    if (observer_) {
        observer_->TableReset();
        if (hadSelection)
            observer_->SelectionChanged();
    }
}

void TSampleTable::AddRow(const TSampleRow& row)
{
    AddRows({row});
}

void TSampleTable::AddRows(std::vector<TSampleRow> rows)
{
    if (rows.empty())
        return;
    const int first = Count();
    const int last = first + static_cast<int>(rows.size()) - 1;
    if (observer_)
        observer_->RowsAboutToBeAppended(first, last);
    if (rows_.empty())
        rows_ = std::move(rows);
    else
        rows_.insert(rows_.end(), rows.begin(), rows.end());
    if (observer_)
        observer_->RowsAppended(first, last);
}

std::string TSampleTable::CaptionOf(int k) const
{
    return SampleCaption(RowAt(k).CaptionNumber);
}

int32_t TSampleTable::GetColumn(int k, int column) const
{
    if (column < 0 || column >= kSampleColumnCount)
        throw std::out_of_range("no such column");
    return RowAt(k).Values[column];
}

void TSampleTable::SetColumn(int k, int column, int32_t value)
{
    if (column < 0 || column >= kSampleColumnCount)
        throw std::out_of_range("no such column");
    rows_.at(static_cast<std::size_t>(k)).Values[column] = value;
    if (observer_)
        observer_->RowsChanged(k, k);
}

void TSampleTable::SetRecords(const std::vector<TIndexRecord>& records)
{
    if (records.size() != rows_.size())
        throw std::invalid_argument("record count differs from row count");
    for (std::size_t k = 0; k < rows_.size(); ++k)
        rows_[k] = TSampleRow::FromRecord(rows_[k].CaptionNumber, records[k]);
    if (observer_ && !rows_.empty())
        observer_->RowsChanged(0, Count() - 1);
}

std::vector<TIndexRecord> TSampleTable::Records() const
{
    std::vector<TIndexRecord> records;
    records.reserve(rows_.size());
    for (const TSampleRow& row : rows_)
        records.push_back(row.Record());
    return records;
}

void TSampleTable::Select(std::optional<int> k)
{
    if (k && (*k < 0 || *k >= Count()))
        k.reset();
    if (k == selected_)
        return;
    selected_ = k;
    if (observer_)
        observer_->SelectionChanged();
}

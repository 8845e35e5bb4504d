#include "operations/SampleTable.h"

#include <stdexcept>

int32_t& FieldOfColumn(TIndexRecord& record, int column)
{
    switch (column) {
    case ColSize: return record.Size;
    case ColOffset: return record.Offset;
    case ColSampleRate: return record.SampleRate;
    case ColLoopStart: return record.LoopStart;
    case ColLoopEnd: return record.LoopEnd;
    default: throw std::out_of_range("no such column");
    }
}

int32_t FieldOfColumn(const TIndexRecord& record, int column)
{
    return FieldOfColumn(const_cast<TIndexRecord&>(record), column);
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
    records_.clear();
    records_.shrink_to_fit();
    index_.reset();
    selected_.reset();
    if (observer_) {
        observer_->TableReset();
        if (hadSelection)
            observer_->SelectionChanged();
    }
}

void TSampleTable::AddRecord(const TIndexRecord& record)
{
    AddRecords({record});
}

void TSampleTable::AddRecords(std::vector<TIndexRecord> records)
{
    if (records.empty())
        return;
    HoldRecords();
    const int first = Count();
    const int last = first + static_cast<int>(records.size()) - 1;
    if (observer_)
        observer_->RowsAboutToBeAppended(first, last);
    if (records_.empty())
        records_ = std::move(records);
    else
        records_.insert(records_.end(), records.begin(), records.end());
    if (observer_)
        observer_->RowsAppended(first, last);
}

void TSampleTable::Reset(std::vector<TIndexRecord> records, bool keepSelection)
{
    const std::optional<int> selected = keepSelection ? selected_ : std::nullopt;
    Clear();
    AddRecords(std::move(records));
    Select(selected);
}

void TSampleTable::Reset(TIndexSnapshot index, bool keepSelection)
{
    const std::optional<int> selected = keepSelection ? selected_ : std::nullopt;
    Clear();
    if (index.Count() > 0) {
        const int last = index.Count() - 1;
        if (observer_)
            observer_->RowsAboutToBeAppended(0, last);
        index_.emplace(std::move(index));
        if (observer_)
            observer_->RowsAppended(0, last);
    }
    Select(selected);
}

TIndexRecord TSampleTable::RecordAt(int k) const
{
    return index_ ? index_->At(k) : records_.at(static_cast<std::size_t>(k));
}

TIndexRecord TSampleTable::ShownRecordAt(int k) const
{
    if (index_)
        return index_->Shown(k);
    return k >= 0 && k < Count() ? records_[static_cast<std::size_t>(k)] : TIndexRecord{};
}

const std::vector<TIndexRecord>& TSampleTable::Records() const
{
    HoldRecords();
    return records_;
}

void TSampleTable::HoldRecords() const
{
    if (!index_)
        return;
    records_ = index_->ReadAll();
    index_.reset();
}

void TSampleTable::ForEachRecordBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const
{
    if (index_)
        index_->ForEachShownBlock(addBlock);
    else if (!records_.empty())
        addBlock(records_);
}

bool TSampleTable::Shows(const TIndexSnapshot& index) const
{
    return index_ ? index_->SameRecordsAs(index) : index.Holds(records_);
}

std::string TSampleTable::CaptionOf(int k) const
{
    if (k < 0 || k >= Count())
        throw std::out_of_range("no such row");
    return SampleCaption(k + 1);
}

int32_t TSampleTable::GetColumn(int k, int column) const
{
    return FieldOfColumn(RecordAt(k), column);
}

void TSampleTable::SetRecords(std::vector<TIndexRecord> records)
{
    if (records.size() != static_cast<std::size_t>(Count()))
        throw std::invalid_argument("record count differs from row count");
    records_ = std::move(records);
    index_.reset();
    if (observer_ && !records_.empty())
        observer_->RowsChanged(0, Count() - 1);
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

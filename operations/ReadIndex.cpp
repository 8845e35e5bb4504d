#include "ReadIndex.h"

#include <algorithm>

#include "BankError.h"
#include "FileSteps.h"

namespace {

// Reads the index in large blocks and hands each record to `add`, after
// `reserve` has been told how many whole records there are, so callers keep
// no second copy of a million records.
template <typename Reserve, typename Add>
void ForEachIndexRecord(const std::string& indexPath, Reserve reserve, Add add)
{
    constexpr int64_t kRecordsPerBlock = 8192;
    TFile index = TFile::OpenExisting(indexPath, TFileAccess::ReadOnly);
    const int64_t length = index.Size();
    reserve(static_cast<std::size_t>(length / int64_t(kIndexRecordSize)));
    std::vector<uint8_t> block(kRecordsPerBlock * kIndexRecordSize);
    for (int64_t position = 0; position < length;) {
        const int64_t wholeRecords = (length - position) / int64_t(kIndexRecordSize);
        if (wholeRecords == 0) {
            // A partial last record: its read comes up short.
            index.Seek(position);
            index.ReadExactly(block.data(), kIndexRecordSize);
        }
        const int64_t count = std::min(wholeRecords, kRecordsPerBlock);
        index.Seek(position);
        index.ReadExactly(block.data(), count * int64_t(kIndexRecordSize));
        for (int64_t k = 0; k < count; ++k)
            add(DecodeIndexRecord(&block[static_cast<std::size_t>(k) * kIndexRecordSize]));
        position += count * int64_t(kIndexRecordSize);
    }
    index.Close();
}

}  // namespace

std::vector<TIndexRecord> ReadIndex(const std::string& indexPath)
{
    std::vector<TIndexRecord> records;
    ForEachIndexRecord(
        indexPath, [&](std::size_t count) { records.reserve(count); },
        [&](const TIndexRecord& record) { records.push_back(record); });
    return records;
}

std::vector<TSampleRow> ReadIndexRows(const std::string& indexPath)
{
    std::vector<TSampleRow> rows;
    ForEachIndexRecord(
        indexPath, [&](std::size_t count) { rows.reserve(count); },
        [&](const TIndexRecord& record) {
            rows.push_back(TSampleRow::FromRecord(static_cast<int32_t>(rows.size() + 1), record));
        });
    return rows;
}

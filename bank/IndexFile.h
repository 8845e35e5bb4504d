#pragma once
// Reading and writing an index file's records, 8,192 to a system call, so
// that a million records cost a few milliseconds and no second copy.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "bank/HugePages.h"
#include "bank/IndexRecord.h"

inline constexpr int64_t kIndexRecordsPerBlock = 8192;

// What a partial last record (an index whose length is not a multiple of 20) does.
enum class TPartialRecord {
    Fail,    // "Read beyond end of file", as for any read past a file's end
    Ignore,  // left unread
};

// Hands the records of the index to `addBlock` a block at a time (a span of
// up to kIndexRecordsPerBlock records), in file order, after telling
// `reserve` how many whole records there are.
template <typename Reserve, typename AddBlock>
void ForEachIndexBlock(TFile& index, TPartialRecord partial, Reserve reserve, AddBlock addBlock)
{
    const int64_t length = index.Size();
    const int64_t count = length / int64_t(kIndexRecordSize);
    if (partial == TPartialRecord::Fail && length % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index.Path());
    reserve(static_cast<std::size_t>(count));
    // Read straight into the records and decoded where they lie: one buffer, no copy.
    static_assert(sizeof(TIndexRecord) == kIndexRecordSize);
    std::vector<TIndexRecord> records(kIndexRecordsPerBlock);
    auto* bytes = reinterpret_cast<uint8_t*>(records.data());
    index.Seek(0);
    for (int64_t first = 0; first < count; first += kIndexRecordsPerBlock) {
        const auto inBlock = static_cast<std::size_t>(std::min(kIndexRecordsPerBlock, count - first));
        index.ReadExactly(bytes, int64_t(inBlock * kIndexRecordSize));
        DecodeIndexRecords(bytes, inBlock, records.data());
        addBlock(std::span<const TIndexRecord>(records.data(), inBlock));
    }
}

inline std::vector<TIndexRecord> ReadIndexRecords(TFile& index, TPartialRecord partial)
{
    std::vector<TIndexRecord> records;
    ForEachIndexBlock(
        index, partial,
        [&](std::size_t count) {
            records.reserve(count);
            AskForHugePages(records.data(), count * sizeof(TIndexRecord));
        },
        [&](std::span<const TIndexRecord> block) { records.insert(records.end(), block.begin(), block.end()); });
    return records;
}

// Writes the records at the file's current position.
void WriteIndexRecords(TFile& index, std::span<const TIndexRecord> records);

// The record of sample `row` (from 0), or nothing past the last whole record.
std::optional<TIndexRecord> ReadIndexRecordAt(TFile& index, int64_t row);

// Reads `records.size()` records from row `first` on, straight into `records`;
// past the last whole record is "Read beyond end of file".
void ReadIndexRows(TFile& index, int64_t first, std::span<TIndexRecord> records);

// Writes records at the file's position as they come, a block of them to a
// system call, through one buffer however many there are.
class TIndexWriter {
public:
    explicit TIndexWriter(TFile& index) : index_(index) { block_.reserve(kIndexRecordsPerBlock); }
    void Add(std::span<const TIndexRecord> records);
    // Writes what is held; the caller's last step.
    void Flush();

private:
    TFile& index_;
    std::vector<TIndexRecord> block_;
};

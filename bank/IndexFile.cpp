#include "bank/IndexFile.h"

#include <optional>

void WriteIndexRecords(TFile& index, std::span<const TIndexRecord> records)
{
    std::vector<uint8_t> block(static_cast<std::size_t>(kIndexRecordsPerBlock) * kIndexRecordSize);
    for (std::size_t first = 0; first < records.size(); first += kIndexRecordsPerBlock) {
        const std::size_t count = std::min<std::size_t>(kIndexRecordsPerBlock, records.size() - first);
        for (std::size_t k = 0; k < count; ++k)
            EncodeIndexRecord(records[first + k], &block[k * kIndexRecordSize]);
        index.WriteExactly(block.data(), static_cast<int64_t>(count * kIndexRecordSize));
    }
}

std::optional<TIndexRecord> ReadIndexRecordAt(TFile& index, int64_t row)
{
    if (row < 0 || (row + 1) * int64_t(kIndexRecordSize) > index.Size())
        return std::nullopt;
    uint8_t bytes[kIndexRecordSize];
    index.Seek(row * int64_t(kIndexRecordSize));
    index.ReadExactly(bytes, kIndexRecordSize);
    return DecodeIndexRecord(bytes);
}

void ReadIndexRows(TFile& index, int64_t first, std::span<TIndexRecord> records)
{
    auto* bytes = reinterpret_cast<uint8_t*>(records.data());
    index.Seek(first * int64_t(kIndexRecordSize));
    index.ReadExactly(bytes, static_cast<int64_t>(records.size() * kIndexRecordSize));
    DecodeIndexRecords(bytes, records.size(), records.data());
}

void TIndexWriter::Add(std::span<const TIndexRecord> records)
{
    const auto full = static_cast<std::size_t>(kIndexRecordsPerBlock);
    while (!records.empty()) {
        const std::size_t taken = std::min(records.size(), full - block_.size());
        block_.insert(block_.end(), records.begin(), records.begin() + std::ptrdiff_t(taken));
        records = records.subspan(taken);
        if (block_.size() == full)
            Flush();
    }
}

void TIndexWriter::Flush()
{
    // Encoded where they lie: one buffer, no copy.
    auto* bytes = reinterpret_cast<uint8_t*>(block_.data());
    EncodeIndexRecords(block_.data(), block_.size(), bytes);
    index_.WriteExactly(bytes, static_cast<int64_t>(block_.size() * kIndexRecordSize));
    block_.clear();
}

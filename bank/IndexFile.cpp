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

#include "operations/IndexSnapshot.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "bank/BankError.h"
#include "bank/HugePages.h"
#include "bank/IndexFile.h"
#include "operations/StaleBank.h"
#include "transactions/StreamChecksum.h"

namespace {

// Blocks read at once while the view reads the index through: 160 KiB.
constexpr int kBlocksPerRead = 8;

}  // namespace

uint64_t IndexBlockChecksum(std::span<const TIndexRecord> records)
{
    uint8_t bytes[TIndexSnapshot::kRecordsPerBlock * kIndexRecordSize];
    const std::size_t count = std::min<std::size_t>(records.size(), TIndexSnapshot::kRecordsPerBlock);
    EncodeIndexRecords(records.data(), count, bytes);
    return TStreamChecksum::Of(bytes, count * kIndexRecordSize);
}

TIndexSnapshot::TIndexSnapshot(TFile index) : index_(std::move(index))
{
    const int64_t length = index_.Size();
    if (length % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index_.Path());
    count_ = static_cast<int>(length / int64_t(kIndexRecordSize));
    blockSums_.reserve(static_cast<std::size_t>((count_ + kRecordsPerBlock - 1) / kRecordsPerBlock));
    // Each block's checksum over the bytes as the file holds them, read a few blocks at a time.
    constexpr int64_t kRowsPerRead = int64_t(kBlocksPerRead) * kRecordsPerBlock;
    std::vector<uint8_t> bytes(std::size_t(kRowsPerRead) * kIndexRecordSize);
    index_.Seek(0);
    for (int64_t first = 0; first < count_; first += kRowsPerRead) {
        const int64_t rows = std::min<int64_t>(kRowsPerRead, count_ - first);
        index_.ReadExactly(bytes.data(), rows * int64_t(kIndexRecordSize));
        for (int64_t row = 0; row < rows; row += kRecordsPerBlock) {
            const auto inBlock = static_cast<std::size_t>(std::min<int64_t>(kRecordsPerBlock, rows - row));
            blockSums_.push_back(
                TStreamChecksum::Of(bytes.data() + row * int64_t(kIndexRecordSize), inBlock * kIndexRecordSize));
        }
    }
}

int TIndexSnapshot::RecordsIn(int number) const
{
    return std::min(kRecordsPerBlock, count_ - number * kRecordsPerBlock);
}

void TIndexSnapshot::Read(int number, TBlock& block) const
{
    block.Number = -1;
    block.Records.resize(static_cast<std::size_t>(RecordsIn(number)));
    ReadIndexRows(index_, int64_t(number) * kRecordsPerBlock, block.Records);
    block.AsFound = IndexBlockChecksum(block.Records) == blockSums_[static_cast<std::size_t>(number)];
    block.Number = number;
}

const TIndexSnapshot::TBlock& TIndexSnapshot::BlockOf(int row) const
{
    if (row < 0 || row >= count_)
        throw std::out_of_range("no such row");
    const int number = row / kRecordsPerBlock;
    for (int k = 0; k < 2; ++k) {
        if (blocks_[k].Number == number) {
            lastUsed_ = k;
            return blocks_[k];
        }
    }
    lastUsed_ = 1 - lastUsed_;
    Read(number, blocks_[lastUsed_]);
    return blocks_[lastUsed_];
}

TIndexRecord TIndexSnapshot::At(int row) const
{
    // A block kept from before is what the file held then; it may have
    // changed since, but so it would have had the table held every record:
    // the change planned from it is checked against the file inside the lock.
    const TBlock& block = BlockOf(row);
    if (!block.AsFound)
        throw TStaleBankError();
    return block.Records[static_cast<std::size_t>(row % kRecordsPerBlock)];
}

TIndexRecord TIndexSnapshot::Shown(int row) const
{
    try {
        return BlockOf(row).Records[static_cast<std::size_t>(row % kRecordsPerBlock)];
    } catch (const std::exception&) {
        // Cut short since the view (its reload is on its way): nothing to show.
        return {};
    }
}

void TIndexSnapshot::ForEachBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const
{
    TBlock block;
    for (int number = 0; number * kRecordsPerBlock < count_; ++number) {
        Read(number, block);
        if (!block.AsFound)
            throw TStaleBankError();
        addBlock(block.Records);
    }
}

void TIndexSnapshot::ForEachShownBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const
{
    TBlock block;
    for (int number = 0; number * kRecordsPerBlock < count_; ++number) {
        try {
            Read(number, block);
        } catch (const std::exception&) {
            return;  // cut short since the view: its reload is on its way
        }
        addBlock(block.Records);
    }
}

std::vector<TIndexRecord> TIndexSnapshot::ReadAll() const
{
    std::vector<TIndexRecord> records;
    records.reserve(static_cast<std::size_t>(count_));
    AskForHugePages(records.data(), records.capacity() * sizeof(TIndexRecord));
    ForEachBlock(
        [&](std::span<const TIndexRecord> block) { records.insert(records.end(), block.begin(), block.end()); });
    return records;
}

bool TIndexSnapshot::Holds(std::span<const TIndexRecord> records) const
{
    if (records.size() != static_cast<std::size_t>(count_))
        return false;
    for (std::size_t number = 0; number < blockSums_.size(); ++number) {
        const std::size_t first = number * kRecordsPerBlock;
        const std::size_t inBlock = std::min<std::size_t>(kRecordsPerBlock, records.size() - first);
        if (IndexBlockChecksum(records.subspan(first, inBlock)) != blockSums_[number])
            return false;
    }
    return true;
}

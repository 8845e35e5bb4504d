#pragma once
// The index as one view of the bank found it, for the window's list: the file
// kept open and its records read a block at a time as rows are shown, so
// that a million rows (20 MB of records) take no memory of their own.
//
// The view reads the whole index once, through one small buffer, for a
// checksum of every block: the file on disk is the truth and the list only a
// view of it, so whatever is read later is checked to be what the view found
// (a rewrite leaves the open file as it was; a change written in place by
// another program would not). A change planned from records that no longer
// check is refused as planned from a stale table (StaleBank.h).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"

class TIndexSnapshot {
public:
    static constexpr int kRecordsPerBlock = 1024;

    // `index` as opened inside the bank's lock, read through now; a partial
    // last record is "Read beyond end of file".
    explicit TIndexSnapshot(TFile index);

    int Count() const { return count_; }
    // Record `row` as the view found it; TStaleBankError where the file no longer holds it.
    TIndexRecord At(int row) const;
    // Record `row` to be shown, never failing: as the view found it, or what
    // the file holds there now (until the bank is loaded again), or an empty
    // record where the file can no longer be read there.
    TIndexRecord Shown(int row) const;
    // Every record, a block at a time, checked as At() checks them.
    void ForEachBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const;
    // Every record to be shown, a block at a time, as Shown() has them; stops
    // where the file can no longer be read.
    void ForEachShownBlock(const std::function<void(std::span<const TIndexRecord>)>& addBlock) const;
    std::vector<TIndexRecord> ReadAll() const;

    // Whether `records` are the records the view found, told by their checksums.
    bool Holds(std::span<const TIndexRecord> records) const;
    bool SameRecordsAs(const TIndexSnapshot& other) const
    {
        return count_ == other.count_ && blockSums_ == other.blockSums_;
    }

private:
    struct TBlock {
        int Number = -1;
        bool AsFound = false;  // the file still holds what the view found
        std::vector<TIndexRecord> Records;
    };
    // The block holding `row`, read where neither kept block holds it.
    const TBlock& BlockOf(int row) const;
    void Read(int number, TBlock& block) const;
    int RecordsIn(int number) const;

    mutable TFile index_;
    int count_ = 0;
    std::vector<uint64_t> blockSums_;
    // Two, so that a screen across a block's end reads neither again.
    mutable TBlock blocks_[2];
    mutable int lastUsed_ = 0;
};

// The checksum of up to a block of records as the index file holds them.
uint64_t IndexBlockChecksum(std::span<const TIndexRecord> records);

#pragma once
// What a change must know of the whole index before it chooses how to write:
// read once, a block at a time, without holding its records.

#include <cstdint>
#include <map>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"

// How many records the index holds, whether they lie back to back from the
// start of the data file to its end, and the records of the rows asked for.
struct TIndexLayout {
    int64_t Count = 0;
    bool BackToBack = true;
    std::map<int, TIndexRecord> Records;
};

// Reads the whole index once, in blocks, keeping the records of `rows`
// (ascending; rows past the last are left out). With `expected` (what the
// window shows), raises TStaleBankError unless the index holds exactly those
// records. A partial last record is "Read beyond end of file".
TIndexLayout ScanIndex(TFile& index, int64_t dataSize, const std::vector<int>& rows,
                       const std::vector<TIndexRecord>* expected);

#pragma once
// Whether a bank is laid out as the editing commands take for granted: whole
// index records, every sample inside the data file, back to back in index
// order from byte 0, and nothing after the last one; and whether every sample
// can be played: a positive rate, an even size at an even offset. Replace rebuilds offsets
// as running sums and Add appends at the data file's end, so a bank that
// fails these checks comes out of them with an index that no longer matches
// its audio.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"

struct TBankProblem {
    int SampleNumber = 0;  // counts from 1; 0 for the bank as a whole
    std::string Text;      // without the sample's name and without a closing full stop

    friend bool operator==(const TBankProblem&, const TBankProblem&) = default;
};

// The problems of a bank given as the length of its index file, the index's
// whole records and the length of its data file, in the order they are met:
// whole-file problems of the index and the data file first, then sample by
// sample, then bytes after the last sample. Each sample is placed against
// the end of the sample before it (the last one with usable values), so one
// misplaced sample is reported once, not again for every sample after it.
std::vector<TBankProblem> FindBankProblems(int64_t indexSize, const std::vector<TIndexRecord>& records,
                                           int64_t dataSize);

// Reads the bank whose data file is `dataPath` and returns its problems; an
// empty list is a consistent bank. Both files are only read. A file that
// cannot be opened or read fails with TIoError as in every other command.
std::vector<TBankProblem> CheckBank(const std::string& dataPath);

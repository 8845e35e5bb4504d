#pragma once
// Replace without a rewrite, for the usual edits: a sample extracted, touched
// up and put back at its old length, or the last sample given any length.
// The bytes of the replaced samples, and those of their index records that
// change, are written where they lie (InPlaceChange.h); the rest of the bank
// is not copied, and the index is read once without holding its records.
// The bank comes out byte for byte as the full rewrite in ReplaceWave.h
// would leave it, so the choice between the two is one of cost alone.

#include <cstdint>
#include <map>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

// What the choice needs of the index: how many records it holds, whether
// they lie back to back from the start of the data file to its end, and the
// records of the rows to be replaced.
struct TIndexLayout {
    int64_t Count = 0;
    bool BackToBack = true;
    std::map<int, TIndexRecord> Replaced;
};

// Reads the whole index once, in blocks. With `expected` (what the window
// shows), raises TStaleBankError unless the index holds exactly those records.
TIndexLayout ScanIndex(TFile& index, int64_t dataSize, const std::map<int, TSoundSource>& sources,
                       const std::vector<TIndexRecord>* expected);

// Whether the replacements (0-based row -> its new audio) can be written in
// place: the samples lie back to back, each replaced one keeps its length,
// except the last sample, and there are no more than a few thousand of them.
bool FitsInPlace(const TIndexLayout& layout, const std::map<int, TSoundSource>& sources);

// Writes the replacements in place, inside the caller's TBankChange, into the
// bank's open files. Returns the replaced rows' new records.
std::map<int, TIndexRecord> ReplaceInPlace(const TBankChange& change, TFile& data, TFile& index,
                                           const TIndexLayout& layout, std::map<int, TSoundSource>& sources,
                                           const TOperationProgress& progress);

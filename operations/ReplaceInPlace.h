#pragma once
// Replace without a rewrite, for the usual edits: a sample extracted, touched
// up and put back at its old length, or the last sample given any length.
// The bytes of the replaced samples, and their index records, are written
// where they lie (InPlaceChange.h); the rest of the bank is not copied. The
// bank comes out byte for byte as the full rewrite in ReplaceWave.h would
// leave it, so the choice between the two is one of cost alone.

#include <cstdint>
#include <map>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

// Whether the replacements (0-based row -> its new audio) can be written in
// place: the samples lie back to back from the start of the data file to its
// end, each replaced one keeps its length, except the last sample, and there
// are no more than a few thousand of them.
bool FitsInPlace(const std::vector<TIndexRecord>& records, const std::map<int, TSoundSource>& sources,
                 int64_t dataSize);

// Writes the replacements in place, inside the caller's TBankChange, into the
// bank's open files (`records` as read from `index`). Returns the new records.
std::vector<TIndexRecord> ReplaceInPlace(const TBankChange& change, TFile& data, TFile& index,
                                         std::vector<TIndexRecord> records, std::map<int, TSoundSource>& sources,
                                         const TOperationProgress& progress);

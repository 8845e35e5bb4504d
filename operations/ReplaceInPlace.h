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
#include "operations/IndexScan.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

// Whether the replacements (0-based row -> its new audio) can be written in
// place: the samples lie back to back, each replaced one keeps its length,
// except the last sample, and there are no more than a few thousand of them.
// `layout` holds the records of the replaced rows (ScanIndex).
bool FitsInPlace(const TIndexLayout& layout, const std::map<int, TSoundSource>& sources);

// Writes the replacements in place, inside the caller's TBankChange, into the
// bank's open files. Returns the replaced rows' new records.
std::map<int, TIndexRecord> ReplaceInPlace(const TBankChange& change, TFile& data, TFile& index,
                                           const TIndexLayout& layout, std::map<int, TSoundSource>& sources,
                                           const TOperationProgress& progress);

#pragma once

#include <map>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BeforeImageKeeper.h"

// Rewrites the bank with new audio for some samples: the data file becomes the
// samples in index order, each taken from its old place or, for the samples in
// `replacements` (0-based row -> WAV path), from its WAV file; every offset is
// rebuilt as the running sum of the sizes, loop values kept. Returns the new
// records (none without `expected`: a caller that shows no table need not
// hold a million of them). The index is read inside the bank's lock; with `expected` (what
// the window shows), a bank whose index holds anything else is refused as
// changed. Everything is checked before anything is written, and both files
// are replaced together or not at all. Where the result allows, the samples
// are written in place instead (ReplaceInPlace.h), to the same bytes. Any sound file is taken
// (SoundSource.h), at its own rate or converted to `rate`. What the change
// replaced goes to `keeper`, if given.
std::vector<TIndexRecord> ReplaceSamples(const std::string& dataPath, const std::map<int, std::string>& replacements,
                                         const TOperationProgress& progress = {},
                                         const std::vector<TIndexRecord>* expected = nullptr,
                                         int32_t rate = kKeepFileRate, IBeforeImageKeeper* keeper = nullptr);

// One sample's audio replaced by a WAV file's, in a bank expected to hold `records`.
std::vector<TIndexRecord> ReplaceWave(const std::string& dataPath, const std::string& wavPath,
                                      const std::vector<TIndexRecord>& records, int row,
                                      const TOperationProgress& progress = {}, int32_t rate = kKeepFileRate,
                                      IBeforeImageKeeper* keeper = nullptr);

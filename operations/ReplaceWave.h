#pragma once

#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"

// Rewrites the bank with new audio for some samples: the data file becomes the
// samples in index order, each taken from its old place or, for each of the
// request's rows, from the sound file at the same place among its sounds;
// every offset is rebuilt as the running sum of the sizes, loop values kept.
// Returns the new records (none without `Expected`: a caller that shows no
// table need not hold a million of them). The index is read inside the
// bank's lock. Everything is checked before anything is written, and both
// files are replaced together or not at all. Where the result allows, the
// samples are written in place instead (ReplaceInPlace.h), to the same
// bytes. Any sound file is taken (SoundSource.h), at its own rate or
// converted to `Rate`. A row named twice takes the first of its files.
std::vector<TIndexRecord> ReplaceSamples(const TChangeRequest& request);

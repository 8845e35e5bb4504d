#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"

// Inserts the audio of each of the request's sound files, in the order
// given, before the sample at its row (the sample count appends), in one
// rewrite; new samples get loop 0 and 1 as Add gives them. At the end of a
// back-to-back bank they are appended as Add appends, which leaves the same
// bank byte for byte. Every file is read and checked before the bank is
// locked, at its own rate or converted to `Rate`. Returns the new records
// with `Expected`, none without. A place the bank lacks is a
// TNoSuchSampleError.
std::vector<TIndexRecord> InsertSamples(const TChangeRequest& request);

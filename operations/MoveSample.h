#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "transactions/BeforeImageKeeper.h"

// Moves the sample at row `from` to row `to` (both 0-based), the samples
// between shifting by one, in one rewrite; its bytes and loop values go with
// it. A move onto itself changes nothing. With `expected` (what the window
// shows), a bank whose index holds anything else is refused as changed.
// Returns the new records with `expected`, none without. A sample the bank
// lacks is a TNoSuchSampleError.
std::vector<TIndexRecord> MoveSample(const std::string& dataPath, int from, int to,
                                     const std::vector<TIndexRecord>* expected = nullptr,
                                     const TOperationProgress& progress = {}, IBeforeImageKeeper* keeper = nullptr);

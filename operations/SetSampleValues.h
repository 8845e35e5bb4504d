#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/SampleSettings.h"
#include "transactions/BeforeImageKeeper.h"

// Sets the stored rate and loop values of the sample at `row` (0-based); its
// audio is not touched, so a new rate changes how fast it plays. In a
// back-to-back bank only its 20-byte record is written, in place; a bank laid
// out otherwise is rewritten back to back, as Replace does. With `expected`
// (what the window shows), a bank whose index holds anything else is refused
// as changed. Returns the new records with `expected`, none without. A
// sample the bank lacks is a TNoSuchSampleError.
std::vector<TIndexRecord> SetSampleValues(const std::string& dataPath, int row, const TSampleSettings& settings,
                                          const std::vector<TIndexRecord>* expected = nullptr,
                                          IBeforeImageKeeper* keeper = nullptr);

#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"

// Sets the request's values (the stored rate and loop values) of the sample
// at its row; its audio is not touched, so a new rate changes how fast it
// plays. In a back-to-back bank only its 20-byte record is written, in
// place; a bank laid out otherwise is rewritten back to back, as Replace
// does. Returns the new records with `Expected`, none without. A sample the
// bank lacks is a TNoSuchSampleError.
std::vector<TIndexRecord> SetSampleValues(const TChangeRequest& request);

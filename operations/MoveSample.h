#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"

// Moves the sample at the request's first row to its second, the samples
// between shifting by one, in one rewrite; its bytes and loop values go with
// it. A move onto itself changes nothing. Returns the new records with
// `Expected`, none without. A sample the bank lacks is a TNoSuchSampleError.
std::vector<TIndexRecord> MoveSample(const TChangeRequest& request);

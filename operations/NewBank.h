#pragma once

#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"

// Makes (or remakes) the request's bank with its one sound file's audio as
// its only sample; returns the new bank's one record. The new files are
// written beside the old ones and put in place together, so a failure leaves
// an old bank as it was. An old bank need not be what `Expected` says.
std::vector<TIndexRecord> NewBank(const TChangeRequest& request);

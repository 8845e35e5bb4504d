#pragma once
// A sample opened at a record of the test's own, whatever the index says, for
// tests of reading and extracting a given stretch of a data file; the product
// opens a sample by its row (operations/OpenBank.h).

#include <string>

#include "bank/IndexRecord.h"
#include "operations/OpenBank.h"

// The bytes `record` describes in the bank's data file, read as OpenSample reads them: under the bank's
// shared lock, marked as being read, checked to lie inside the file.
TOpenSample OpenSampleAt(const std::string& dataPath, const TIndexRecord& record);

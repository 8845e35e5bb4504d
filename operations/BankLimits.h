#pragma once
// Checks that keep a bank inside what its 32-bit fields can describe.

#include <cstdint>
#include <string>

#include "bank/IndexRecord.h"

inline constexpr int64_t kMaxDataFileSize = 2147483647;

// Fails unless the sample's bytes lie inside a data file of `dataSize` bytes:
// a negative offset or size is a TBankError naming the sample, bytes past the
// end are "Read beyond end of file". `sampleNumber` counts from 1; 0 leaves
// the sample unnamed.
void CheckSampleInside(const TIndexRecord& record, int64_t dataSize, int sampleNumber = 0,
                       const std::string& dataPath = {});

// Fails with a TBankError when a data file would grow past kMaxDataFileSize.
void CheckDataFileLimit(int64_t newDataSize);

#pragma once
// Sample numbers on the command line count from 1, as the captions do
// ("Sound 1.wav" is sample 1).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bank/IndexRecord.h"

// The number for plain decimal digits with a value of at least 1 (a value too
// large for 64 bits gives the largest one, which is no sample of any bank);
// nothing for anything else: signs, blanks, "0x10", "1e3", "".
std::optional<int64_t> ParseSampleNumber(std::string_view text);

// The 0-based row of sample `text` in `records`; TUsageError when the text is
// not a sample number or the bank has no such sample.
int RowOfSample(std::string_view text, const std::vector<TIndexRecord>& records);

// The 0-based row new samples go before: a sample of `records`, or one past
// the last to append; TUsageError otherwise.
int RowToInsertBefore(std::string_view text, const std::vector<TIndexRecord>& records);

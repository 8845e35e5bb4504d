#pragma once
// Sample numbers on the command line count from 1, as the captions do
// ("Sound 1.wav" is sample 1). The command line checks a number's form; the
// command checks it against the bank, once, where its count is known
// (operations/NoSuchSample.h), and a number the bank lacks is wrong usage.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/UsageError.h"
#include "operations/NoSuchSample.h"

// The number for plain decimal digits with a value of at least 1 (a value too
// large for 64 bits gives the largest one, which is no sample of any bank);
// nothing for anything else: signs, blanks, "0x10", "1e3", "".
std::optional<int64_t> ParseSampleNumber(std::string_view text);

// A sample number as typed, its form checked.
struct TSampleArgument {
    int Row = 0;  // from 0; a number past what a row can hold gives the largest row, which no bank has
    std::string Shown;  // the number as a failure names it: as typed when too large to show as one
};

// TUsageError unless `text` is a sample number.
TSampleArgument SampleArgumentOf(std::string_view text);

// The usage error for a sample the bank lacks, named as among `samples` it was typed.
TUsageError UsageErrorFor(const TNoSuchSampleError& missing, const std::vector<TSampleArgument>& samples);

// Runs `command`, which names the bank's samples `samples`; a sample the bank
// lacks is the usage error, in the manual's words.
template <typename Command>
decltype(auto) WithSampleNumbers(const std::vector<TSampleArgument>& samples, Command&& command)
{
    try {
        return command();
    } catch (const TNoSuchSampleError& missing) {
        throw UsageErrorFor(missing, samples);
    }
}

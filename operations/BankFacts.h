#pragma once
// The line of facts under the waveform: which bank, how many samples and how
// long they last together, and for the selected sample its length, rate and
// place in the data file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"

class TSampleTable;

struct TBankFacts {
    std::string Path;  // the bank's data file, for the window to shorten where it must
    std::string Details;  // the rest of the line, after the path

    std::string Text() const { return Path + Details; }
};

// What the line says, before it is worded: the window words it in the user's language.
struct TBankSummary {
    struct TSelectedSample {
        int Number = 0;  // from 1
        std::optional<std::string> Length;  // SoundLengthText(); nothing when the rate is not positive
        int32_t Rate = 0;
        int32_t Offset = 0;
    };
    std::size_t Samples = 0;
    std::string TotalLength;  // SoundLengthText() of them all together
    std::optional<TSelectedSample> Selected;
};
TBankSummary SummariseBank(const std::vector<TIndexRecord>& records, std::optional<int> selected);
// The same for the table's rows and its selected row, its rows read a block at a time.
TBankSummary SummariseBank(const TSampleTable& table);

// "/b/demo.raw — 4 samples, 5.20 s · Sound 2.wav: 1.00 s, 22050 Hz, at byte 44100".
// No bank: "No bank loaded". Samples without a positive rate count for no time.
TBankFacts DescribeBank(const std::string& bankPath, const std::vector<TIndexRecord>& records,
                        std::optional<int> selected);

// How long `bytes` of 16-bit audio last at `rate`: "0.25 s", "12.5 s", "1:05",
// "1:00:00"; "no rate" when the rate is not positive.
std::string SoundLengthText(int64_t bytes, int32_t rate);

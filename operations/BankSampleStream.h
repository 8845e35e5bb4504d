#pragma once
// A sample read from its bank's data file as it plays. The sample is opened
// (and checked to lie inside its file) under the bank's lock beforehand; the
// open file goes on reading the same bytes even if a later command puts a new
// data file in its place, so playing never holds the lock. It may start
// part-way in, at a whole frame.

#include <cstdint>

#include "operations/OpenBank.h"
#include "operations/SoundOutput.h"

class TBankSampleStream : public ISampleStream {
public:
    // From byte `from` of the sample on (0 for all of it), rounded down to a whole frame.
    explicit TBankSampleStream(TOpenSample sample, int64_t from = 0);

    int32_t SampleRate() const override { return sample_.Record.SampleRate; }
    int64_t Size() const override { return sample_.Record.Size - from_; }
    int64_t StartsAt() const override { return from_; }
    std::size_t Read(uint8_t* buffer, std::size_t count) override;

private:
    TOpenSample sample_;
    int64_t from_;
    int64_t left_;
};

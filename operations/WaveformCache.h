#pragma once
// Measured waveforms kept for the samples looked at lately, so that coming
// back to one draws it at once. A sample is known by its bank, its row and its
// record; the least lately used go first once the whole passes a byte limit.

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "bank/IndexRecord.h"
#include "operations/WaveformPeaks.h"

struct TWaveformKey {
    std::string BankPath;
    int Row = -1;
    TIndexRecord Record{};

    friend bool operator==(const TWaveformKey&, const TWaveformKey&) = default;
};

class TWaveformCache {
public:
    explicit TWaveformCache(std::size_t byteLimit = std::size_t{64} << 20) : byteLimit_(byteLimit) {}

    // The peaks kept for `key`, now the most lately used; null when none are.
    std::shared_ptr<const TWaveformPeaks> Find(const TWaveformKey& key);
    // Keeps them, letting the least lately used go while over the limit (the
    // newest stays even when it alone is over).
    void Keep(const TWaveformKey& key, std::shared_ptr<const TWaveformPeaks> peaks);
    // Drops every sample of the bank, whose audio may have changed.
    void ForgetBank(const std::string& bankPath);

    std::size_t Count() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    struct TEntry {
        TWaveformKey Key;
        std::shared_ptr<const TWaveformPeaks> Peaks;
    };
    std::list<TEntry> entries_;  // most lately used first
    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
};

#pragma once
// A sample's WAV image built in memory, for tests and benchmarks that play or
// compare one; the product writes a sample to its file (operations/ExtractToWave.h)
// and plays it from the bank (operations/BankSampleStream.h).

#include <cstdint>
#include <vector>

#include "operations/OpenBank.h"

// Appends the WAV image of `sample` to `stream`: the 44-byte header, then the
// sample's bytes (and a pad byte after an odd number of them, as RIFF asks).
void WaveToStream(TOpenSample& sample, std::vector<uint8_t>& stream);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Progress.h"

// Writes the `size` bytes at `offset` of the data file as a WAV file labelled
// with `rate`. The sample is checked and read before the output is touched;
// the file appears under its name only when complete, replacing any old one.
void ExtractToWave(const std::string& dataPath, const std::string& wavPath, int32_t size, int32_t rate,
                   int32_t offset, const TOperationProgress& progress = {});

// Appends the same WAV image (header, then the sample's bytes) to `stream`.
void WaveToStream(const std::string& dataPath, std::vector<uint8_t>& stream, int32_t size, int32_t rate,
                  int32_t offset);

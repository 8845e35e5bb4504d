#pragma once
// Bench inputs made on the spot: a bank of synthesised audio laid out back to
// back, and WAV files of any PCM layout. Written in blocks, so making a 1 GiB
// file costs a few MiB of memory. The bytes are pseudo-random, never zero
// runs, so that no copier can skip them as holes.

#include <cstdint>
#include <string>

#include "support/PcmWav.h"

// Writes `dataPath` with `dataBytes` bytes and the index beside it with
// `sampleCount` records: equal even sizes, the last one taking what is left.
void WriteBenchBank(const std::string& dataPath, int64_t dataBytes, int64_t sampleCount, int32_t sampleRate = 22050);

// Writes a canonical PCM WAV file whose data chunk holds about `audioBytes`
// bytes (rounded down to whole frames).
void WriteBenchWav(const std::string& path, int64_t audioBytes, const TPcmLayout& format = {});

// "256M" -> 268435456; K, M and G are powers of 1024.
int64_t ParseByteCount(const std::string& text);

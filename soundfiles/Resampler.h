#pragma once
// Changes the rate of 16-bit mono audio with libsoxr at its high-quality
// setting, in blocks, so memory stays bounded whatever the length.

#include <cstdint>

#include "bank/FileSteps.h"

// The rates a sample may be converted to (and from).
inline constexpr int32_t kMinResampleRate = 1000;
inline constexpr int32_t kMaxResampleRate = 768000;

// False in a build without libsoxr (WaveOnlyBuild.h), whose ResampleMono16 refuses.
bool ConvertsSampleRates();

// Reads `bytes` of 16-bit mono at `offset` of `from`, played at `fromRate`,
// and writes the same sound at `toRate` at to's position; returns the bytes
// written, which fails with a TBankError past `maxBytes`. The output has
// round(frames × toRate / fromRate) frames, without dither. `progress` is
// told the input bytes taken so far after each block (and may throw to stop).
int64_t ResampleMono16(TFile& from, int64_t offset, int64_t bytes, int32_t fromRate, int32_t toRate, TFile& to,
                       int64_t maxBytes, const TProgressFn& progress = {});

#pragma once
// Turns WAV audio of any format the bank accepts into 16-bit mono PCM.
//
// Each channel value becomes 16 bits first: 8-bit unsigned (v - 128) * 256;
// 16-bit as it is; wider integers (24 to 64 bits) keep their top 16 bits; floats
// are clamped to [-1, 1] and rounded to nearest even of v * 32767 (NaN is 0).
// A frame's values are then summed and divided by the channel count,
// truncating toward zero. The rate is not changed.

#include <cstdint>

#include "soundfiles/WaveFormat.h"

// Converts `frameCount` whole frames at `frames` (BlockAlign bytes each) to
// `frameCount` little-endian 16-bit samples at `out`. The format must be one
// that ParseFormatChunk accepted.
void ConvertToMono16(const TWaveFormat& format, const uint8_t* frames, int64_t frameCount, uint8_t* out);

#pragma once
// The rates a sample may carry. An index record holds its rate as a signed
// 32-bit number and a sound of 0 Hz cannot be played or converted, so a sound
// file whose rate falls outside 1 to 2147483647 Hz is refused when it is read
// rather than stored as a rate no one can use.

#include <cstdint>
#include <string>

#include "bank/Message.h"

inline constexpr int64_t kMinSampleRate = 1;
inline constexpr int64_t kMaxSampleRate = 2147483647;

// Throws a TWaveError of kind `outside` (WaveRateOutsideRange or
// SoundRateOutsideRange) naming the rate, and carrying `path`, when it is
// outside the range above.
void RequireUsableSampleRate(int64_t rate, TMessageKind outside, const std::string& path = {});

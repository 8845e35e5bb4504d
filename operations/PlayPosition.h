#pragma once
// How far a sound has played and how long it lasts, for people: "0:12 / 0:38".

#include <cstdint>
#include <string>

// "m:ss", or "h:mm:ss" from an hour on.
std::string DurationText(int64_t seconds);

// Whole seconds played (rounded down) of the whole length (rounded up, so
// that a sound shorter than a second is not "0:00" long). A rate that is not
// positive counts as no time at all.
std::string PlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate);

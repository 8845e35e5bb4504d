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

// Whole seconds stand still on a short sound: while the whole sound is shorter
// than a minute, these count tenths of a second (played rounded down, the
// length up), with `decimalSign` before the tenths; from a minute on, whole
// seconds as above.
// "0:01.2 / 0:02.4"
std::string FinePlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign = '.');
// The same for a narrow place: "1.2/2.4", from a minute on "1:23/4:56".
std::string CompactPlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign = '.');
// How far it has played alone: "0:01.2", from a minute on "1:23".
std::string FinePlayedText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign = '.');

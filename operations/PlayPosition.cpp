#include "operations/PlayPosition.h"

#include <algorithm>
#include <cstdio>
#include <utility>

std::string DurationText(int64_t seconds)
{
    seconds = std::max<int64_t>(seconds, 0);
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

namespace {

constexpr int64_t kTenthsWhileShorterThanSeconds = 60;

int64_t BytesPerSecond(int32_t rate)
{
    return 2 * static_cast<int64_t>(std::max(rate, 0));
}

// Played, rounded down, and the length, rounded up, in `parts` of a second; none at a rate that cannot play.
std::pair<int64_t, int64_t> PlayedAndLength(int64_t playedBytes, int64_t sizeBytes, int32_t rate, int64_t parts)
{
    const int64_t bytesPerSecond = BytesPerSecond(rate);
    if (bytesPerSecond == 0)
        return {0, 0};
    const int64_t size = std::max<int64_t>(sizeBytes, 0);
    const int64_t played = std::clamp<int64_t>(playedBytes, 0, size);
    return {played * parts / bytesPerSecond, (size * parts + bytesPerSecond - 1) / bytesPerSecond};
}

// Tenths of a second are counted while the whole sound lasts less than a minute.
bool CountsTenths(int64_t sizeBytes, int32_t rate)
{
    const int64_t bytesPerSecond = BytesPerSecond(rate);
    return bytesPerSecond > 0 && sizeBytes < kTenthsWhileShorterThanSeconds * bytesPerSecond;
}

// "1.2"
std::string SecondsText(int64_t tenths, char decimalSign)
{
    return std::to_string(tenths / 10) + decimalSign + std::to_string(tenths % 10);
}

// "0:01.2"
std::string ClockText(int64_t tenths, char decimalSign)
{
    return DurationText(tenths / 10) + decimalSign + std::to_string(tenths % 10);
}

}  // namespace

std::string PlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate)
{
    const auto [played, length] = PlayedAndLength(playedBytes, sizeBytes, rate, 1);
    return DurationText(played) + " / " + DurationText(length);
}

std::string FinePlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign)
{
    if (!CountsTenths(sizeBytes, rate))
        return PlayPositionText(playedBytes, sizeBytes, rate);
    const auto [played, length] = PlayedAndLength(playedBytes, sizeBytes, rate, 10);
    return ClockText(played, decimalSign) + " / " + ClockText(length, decimalSign);
}

std::string CompactPlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign)
{
    if (!CountsTenths(sizeBytes, rate)) {
        const auto [played, length] = PlayedAndLength(playedBytes, sizeBytes, rate, 1);
        return DurationText(played) + "/" + DurationText(length);
    }
    const auto [played, length] = PlayedAndLength(playedBytes, sizeBytes, rate, 10);
    return SecondsText(played, decimalSign) + "/" + SecondsText(length, decimalSign);
}

std::string FinePlayedText(int64_t playedBytes, int64_t sizeBytes, int32_t rate, char decimalSign)
{
    if (!CountsTenths(sizeBytes, rate))
        return DurationText(PlayedAndLength(playedBytes, sizeBytes, rate, 1).first);
    return ClockText(PlayedAndLength(playedBytes, sizeBytes, rate, 10).first, decimalSign);
}

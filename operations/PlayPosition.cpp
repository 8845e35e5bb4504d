#include "operations/PlayPosition.h"

#include <algorithm>
#include <cstdio>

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

std::string PlayPositionText(int64_t playedBytes, int64_t sizeBytes, int32_t rate)
{
    const int64_t bytesPerSecond = 2 * static_cast<int64_t>(std::max(rate, 0));
    if (bytesPerSecond == 0)
        return DurationText(0) + " / " + DurationText(0);
    const int64_t played = std::clamp<int64_t>(playedBytes, 0, std::max<int64_t>(sizeBytes, 0));
    const int64_t length = (std::max<int64_t>(sizeBytes, 0) + bytesPerSecond - 1) / bytesPerSecond;
    return DurationText(played / bytesPerSecond) + " / " + DurationText(length);
}

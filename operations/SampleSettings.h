#pragma once
// The values of a sample's record that may be set without touching its
// audio: its stored rate and its loop values. Loop values are shown and
// carried, never interpreted, so any signed 32-bit value is one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bank/IndexRecord.h"

enum class ESampleSetting { Rate, LoopStart, LoopEnd };

// What is to change; an empty field keeps the sample's value.
struct TSampleSettings {
    std::optional<int32_t> Rate;
    std::optional<int32_t> LoopStart;
    std::optional<int32_t> LoopEnd;

    bool Empty() const { return !Rate && !LoopStart && !LoopEnd; }
    TIndexRecord AppliedTo(TIndexRecord record) const;
};

// "sample rate", "loop start", "loop end"
std::string_view SettingName(ESampleSetting setting);
// The lowest value the setting takes (1 for a rate, which must be positive); the highest is INT32_MAX.
int32_t LowestSetting(ESampleSetting setting);
// The value of plain decimal text (an optional minus sign, digits) inside the
// setting's range; nothing for anything else.
std::optional<int32_t> ParseSetting(ESampleSetting setting, std::string_view text);
// Why `text` was refused, with the range: "The sample rate must be a whole
// number from 1 to 2147483647, not '0'".
std::string SettingRangeMessage(ESampleSetting setting, std::string_view text);

#include "operations/SampleSettings.h"

#include <charconv>
#include <limits>

TIndexRecord TSampleSettings::AppliedTo(TIndexRecord record) const
{
    record.SampleRate = Rate.value_or(record.SampleRate);
    record.LoopStart = LoopStart.value_or(record.LoopStart);
    record.LoopEnd = LoopEnd.value_or(record.LoopEnd);
    return record;
}

// A rate of 0 or less would make the sample unplayable.
int32_t LowestSetting(ESampleSetting setting)
{
    return setting == ESampleSetting::Rate ? 1 : std::numeric_limits<int32_t>::min();
}

std::string_view SettingName(ESampleSetting setting)
{
    switch (setting) {
    case ESampleSetting::Rate:
        return "sample rate";
    case ESampleSetting::LoopStart:
        return "loop start";
    case ESampleSetting::LoopEnd:
        return "loop end";
    }
    return "value";
}

std::optional<int32_t> ParseSetting(ESampleSetting setting, std::string_view text)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < LowestSetting(setting) || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string SettingRangeMessage(ESampleSetting setting, std::string_view text)
{
    std::string name(SettingName(setting));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " must be a whole number from " + std::to_string(LowestSetting(setting)) + " to " +
        std::to_string(std::numeric_limits<int32_t>::max()) + ", not '" + std::string(text) + "'";
}

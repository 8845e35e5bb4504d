#include "cli/SampleNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "cli/TypedPaths.h"
#include "cli/UsageError.h"

std::optional<int64_t> ParseSampleNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<int64_t>::max();
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

TSampleArgument SampleArgumentOf(std::string_view text)
{
    const auto number = ParseSampleNumber(text);
    if (!number)
        throw TUsageError("N: must be a sample number counting from 1, not '" + std::string(text) + "'");
    constexpr int64_t kLargestRow = std::numeric_limits<int>::max();
    // Typed as the user typed it only when too large to show as a number.
    const bool huge = *number == std::numeric_limits<int64_t>::max();
    return {static_cast<int>(std::min(*number - 1, kLargestRow)), huge ? std::string(text) : std::to_string(*number)};
}

namespace {

// "there is no sample 9: the bank has 2 samples", and " (3 appends)" after it
// where one past the last appends; `number` as it is to be shown.
std::string NoSuchSampleText(const std::string& number, int64_t count, bool appends)
{
    const std::string has = count == 0 ? "no samples" : count == 1 ? "1 sample" : std::to_string(count) + " samples";
    const std::string beyond = appends ? " (" + std::to_string(count + 1) + " appends)" : "";
    return "there is no sample " + number + ": the bank has " + has + beyond;
}

}  // namespace

TUsageError UsageErrorFor(const TNoSuchSampleError& missing, const std::vector<TSampleArgument>& samples)
{
    std::string shown = std::to_string(missing.Row() + 1);
    for (const TSampleArgument& sample : samples)
        if (sample.Row == missing.Row()) {
            shown = sample.Shown;
            break;
        }
    const std::string text = NoSuchSampleText(shown, missing.Count(), missing.Appends());
    return TUsageError(TypedBank().empty() ? text : TypedBank() + ": " + text);
}

#include "cli/SampleNumber.h"

#include <charconv>
#include <limits>
#include <string>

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

namespace {

// The row of sample `text` when it is at most `highest`; `beyond` follows the
// message that names what the bank has.
int RowUpTo(std::string_view text, int64_t count, int64_t highest, const std::string& beyond)
{
    const auto number = ParseSampleNumber(text);
    if (!number)
        throw TUsageError("N: must be a sample number counting from 1, not '" + std::string(text) + "'");
    if (*number > highest) {
        const std::string has = count == 0   ? "no samples"
                                : count == 1 ? "1 sample"
                                             : std::to_string(count) + " samples";
        // Typed as the user typed it only when too large to show as a number.
        const std::string shown =
            *number == std::numeric_limits<int64_t>::max() ? std::string(text) : std::to_string(*number);
        throw TUsageError("there is no sample " + shown + ": the bank has " + has + beyond);
    }
    return static_cast<int>(*number - 1);
}

}  // namespace

int RowOfSample(std::string_view text, const std::vector<TIndexRecord>& records)
{
    const auto count = static_cast<int64_t>(records.size());
    return RowUpTo(text, count, count, "");
}

int RowToInsertBefore(std::string_view text, const std::vector<TIndexRecord>& records)
{
    const auto count = static_cast<int64_t>(records.size());
    return RowUpTo(text, count, count + 1, " (" + std::to_string(count + 1) + " appends)");
}

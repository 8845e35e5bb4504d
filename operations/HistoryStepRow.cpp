#include "operations/HistoryStepRow.h"

#include <algorithm>
#include <cctype>

namespace {

// The first sample number after "sound " or "sounds " (from 1); nothing without one.
std::optional<int> NamedSample(const std::string& label)
{
    for (const char* word : {" sound ", " sounds "}) {
        const std::size_t at = label.find(word);
        if (at == std::string::npos)
            continue;
        std::size_t digit = at + std::char_traits<char>::length(word);
        int number = 0;
        for (; digit < label.size() && std::isdigit(static_cast<unsigned char>(label[digit])); ++digit) {
            if (number > 100'000'000)
                return std::nullopt;
            number = number * 10 + (label[digit] - '0');
        }
        if (number > 0)
            return number;
    }
    return std::nullopt;
}

bool StartsWith(const std::string& label, const char* verb)
{
    return label.rfind(verb, 0) == 0;
}

}  // namespace

std::optional<int> RowShownAfterStep(const std::string& label, bool undone, int rowCount)
{
    const std::optional<int> number = NamedSample(label);
    if (!number || rowCount <= 0)
        return std::nullopt;
    const bool made = StartsWith(label, "Add ") || StartsWith(label, "Insert ");
    // An added row undone is gone; a move redone is not said where it went.
    if ((made && undone) || (StartsWith(label, "Move ") && !undone))
        return std::nullopt;
    int row = *number - 1;
    // A delete redone: the row that took its place, or the new last one.
    if (StartsWith(label, "Delete ") && !undone)
        row = std::min(row, rowCount - 1);
    if (row >= rowCount)
        return std::nullopt;
    return row;
}

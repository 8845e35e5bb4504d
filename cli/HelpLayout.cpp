#include "cli/HelpLayout.h"

#include <algorithm>
#include <sstream>

#include "cli/DisplayWidth.h"

namespace {

// Narrower than this, descriptions would stand a word to a line.
constexpr std::size_t kNarrowestHelp = 40;

// Where a line's continuation starts: under the description of "  --rate HZ    convert ...", under the
// text of an indented paragraph, at the left for the rest.
std::size_t HangingIndent(const std::string& line)
{
    const std::size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos || text == 0)
        return 0;
    const std::size_t gap = line.find("  ", text);
    if (gap == std::string::npos)
        return text;
    const std::size_t description = line.find_first_not_of(' ', gap);
    return description == std::string::npos ? text : description;
}

void FitLine(const std::string& line, std::size_t columns, std::string& out)
{
    if (DisplayColumns(line) <= columns) {
        out += line + '\n';
        return;
    }
    const std::size_t indent = std::min(HangingIndent(line), columns / 2);
    // The first `indent` characters (a name and its padding) stay as they are; the words after them flow.
    std::string current = line.substr(0, indent);
    std::istringstream words(line.substr(indent));
    bool lineHasWord = false;
    for (std::string word; words >> word;) {
        const std::size_t wanted = DisplayColumns(current) + (lineHasWord ? 1 : 0) + DisplayColumns(word);
        if (lineHasWord && wanted > columns) {
            out += current + '\n';
            current = std::string(indent, ' ');
            lineHasWord = false;
        }
        current += (lineHasWord ? " " : "") + word;
        lineHasWord = true;
    }
    out += current + '\n';
}

}  // namespace

std::string FitHelpToWidth(const std::string& help, std::size_t columns)
{
    // One column is kept free: a line that fills the last one makes some terminals wrap.
    const std::size_t width = std::max(columns, kNarrowestHelp + 1) - 1;
    std::string out;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        FitLine(line, width, out);
    if (!help.empty() && help.back() != '\n' && !out.empty())
        out.pop_back();
    return out;
}

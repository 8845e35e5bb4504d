#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr std::size_t kLabelWidth = 24;
constexpr int64_t kBarWidth = 30;

}  // namespace

TProgressBar::TProgressBar(std::string label)
    : TProgressBar(std::cerr, ::isatty(STDERR_FILENO) == 1, std::move(label))
{
}

TProgressBar::TProgressBar(std::ostream& out, bool visible, std::string label)
    : out_(out), visible_(visible), label_(std::move(label))
{
}

TProgressBar::~TProgressBar()
{
    if (!shown_.empty())
        out_ << '\r' << std::string(shown_.size(), ' ') << '\r' << std::flush;
}

void TProgressBar::Update(int64_t done, int64_t total)
{
    if (!visible_)
        return;
    // Redrawn only when it looks different: a copy reports every block.
    std::string line = ProgressLine(label_, done, total);
    if (line == shown_)
        return;
    out_ << '\r' << line << std::flush;
    shown_ = std::move(line);
}

TOperationProgress TProgressBar::Callback()
{
    return [this](int64_t done, int64_t total) { Update(done, total); };
}

std::string ProgressLine(std::string_view label, int64_t done, int64_t total)
{
    // Whole percent and whole cells, rounded down, so 100% means finished.
    const int64_t clamped = std::clamp<int64_t>(done, 0, std::max<int64_t>(total, 0));
    const double fraction = total > 0 ? double(clamped) / double(total) : 1.0;
    const auto percent = static_cast<int64_t>(fraction * 100);
    const auto cells = static_cast<int64_t>(fraction * kBarWidth);

    // The label is cut and padded by characters, not bytes: file names are UTF-8.
    std::string line;
    std::size_t characters = 0;
    for (char c : label) {
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kLabelWidth)
            break;
        line += c;
    }
    line.append(kLabelWidth - std::min(characters, kLabelWidth), ' ');
    line += " [";
    line += std::string(static_cast<std::size_t>(cells), '#');
    line += std::string(static_cast<std::size_t>(kBarWidth - cells), '.');
    line += "] ";
    const std::string digits = std::to_string(percent);
    line += std::string(3 - digits.size(), ' ') + digits + '%';
    return line;
}

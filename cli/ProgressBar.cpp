#include "cli/ProgressBar.h"

#include <algorithm>
#include <iostream>

#include "cli/DisplayWidth.h"
#include "cli/Notes.h"
#include "system/NativeProcess.h"

namespace {

constexpr int64_t kBarCells = 30;

// The label's share of a terminal `columns` wide, one column kept free: a
// line that fills the last column makes some terminals wrap.
std::size_t LabelColumnsFor(std::size_t columns)
{
    if (columns == 0 || columns > kProgressLabelColumns + kProgressBarColumns)
        return kProgressLabelColumns;
    return columns > kProgressBarColumns + 1 ? columns - kProgressBarColumns - 1 : 0;
}

}  // namespace

TProgressBar::TProgressBar(std::string label)
    : TProgressBar(std::cerr, Native::IsTerminal(Native::TStandardStream::Error) && !NotesSilenced(),
                   std::move(label), Native::TerminalColumns(Native::TStandardStream::Error))
{
}

TProgressBar::TProgressBar(std::ostream& out, bool visible, std::string label, std::size_t terminalColumns,
                           TClock clock)
    : out_(out),
      visible_(visible),
      label_(std::move(label)),
      labelColumns_(LabelColumnsFor(terminalColumns)),
      clock_(std::move(clock))
{
}

TProgressBar::~TProgressBar()
{
    if (!shown_.empty())
        out_ << '\r' << std::string(shownColumns_, ' ') << '\r' << std::flush;
}

void TProgressBar::Update(int64_t done, int64_t total)
{
    if (!visible_)
        return;
    const bool finished = done >= total;
    const auto now = clock_();
    if (!shown_.empty() && !finished && now - lastDrawn_ < std::chrono::milliseconds(1000) / kRedrawsPerSecond)
        return;
    // Redrawn only when it looks different.
    std::string line = ProgressLine(label_, done, total, labelColumns_);
    if (line == shown_)
        return;
    out_ << '\r' << line << std::flush;
    shownColumns_ = DisplayColumns(line);
    shown_ = std::move(line);
    lastDrawn_ = now;
}

TOperationProgress TProgressBar::Callback()
{
    return [this](int64_t done, int64_t total) { Update(done, total); };
}

std::string ProgressLine(std::string_view label, int64_t done, int64_t total, std::size_t labelColumns)
{
    // Whole percent and whole cells, rounded down, so 100% means finished.
    const int64_t clamped = std::clamp<int64_t>(done, 0, std::max<int64_t>(total, 0));
    const double fraction = total > 0 ? double(clamped) / double(total) : 1.0;
    const auto percent = static_cast<int64_t>(fraction * 100);
    const auto cells = static_cast<int64_t>(fraction * kBarCells);

    const TFittedText fitted = FitToColumns(label, labelColumns);
    std::string line = fitted.Text;
    line.append(labelColumns - fitted.Columns, ' ');
    line += " [";
    line += std::string(static_cast<std::size_t>(cells), '#');
    line += std::string(static_cast<std::size_t>(kBarCells - cells), '.');
    line += "] ";
    const std::string digits = std::to_string(percent);
    line += std::string(3 - digits.size(), ' ') + digits + '%';
    return line;
}

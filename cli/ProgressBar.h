#pragma once
// A one-line progress bar for long file operations. It is drawn only on a
// terminal, so that scripts and logs see nothing of it, and it erases itself
// when it goes, so that whatever is printed next starts on a clean line.
// Everything is measured in screen columns, not bytes, and the line is kept
// narrower than the terminal, so that no part of it wraps onto a line of its
// own and stays behind.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "operations/Progress.h"

class TProgressBar {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // A bar on stderr, drawn only when stderr is a terminal, as wide as it,
    // and notes are not silenced (Notes.h).
    explicit TProgressBar(std::string label);
    // `terminalColumns` 0: width unknown, the bar is drawn at its full width.
    TProgressBar(std::ostream& out, bool visible, std::string label, std::size_t terminalColumns = 0,
                 TClock clock = std::chrono::steady_clock::now);
    ~TProgressBar();
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    // Redraws at most kRedrawsPerSecond times a second: a terminal that is
    // drawn to for every block slows the copy down. The first and the
    // finished state are always drawn.
    void Update(int64_t done, int64_t total);
    // For an operation's progress parameter; the bar must outlive the call.
    TOperationProgress Callback();

    static constexpr int kRedrawsPerSecond = 10;

private:
    std::ostream& out_;
    bool visible_;
    std::string label_;
    std::size_t labelColumns_;
    TClock clock_;
    std::chrono::steady_clock::time_point lastDrawn_;
    std::string shown_;            // the line on screen, empty when nothing is drawn
    std::size_t shownColumns_ = 0;
};

// Columns of a ProgressLine besides its label.
inline constexpr std::size_t kProgressBarColumns = 38;
// Columns the label gets on a terminal wide enough.
inline constexpr std::size_t kProgressLabelColumns = 24;

// "label              [###########...................]  37%": the same width
// for any label and any progress, so that a redraw covers the line before.
// The label is cut or padded to `labelColumns` screen columns.
std::string ProgressLine(std::string_view label, int64_t done, int64_t total,
                         std::size_t labelColumns = kProgressLabelColumns);

#pragma once
// A one-line progress bar for long file operations. It is drawn only on a
// terminal, so that scripts and logs see nothing of it, and it erases itself
// when it goes, so that whatever is printed next starts on a clean line.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "Progress.h"

class TProgressBar {
public:
    // A bar on stderr, drawn only when stderr is a terminal.
    explicit TProgressBar(std::string label);
    TProgressBar(std::ostream& out, bool visible, std::string label);
    ~TProgressBar();
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    void Update(int64_t done, int64_t total);
    // For an operation's progress parameter; the bar must outlive the call.
    TOperationProgress Callback();

private:
    std::ostream& out_;
    bool visible_;
    std::string label_;
    std::string shown_;  // the line on screen, empty when nothing is drawn
};

// "label              [###########...................]  37%": the same width
// for any label and any progress, so that a redraw covers the line before.
std::string ProgressLine(std::string_view label, int64_t done, int64_t total);

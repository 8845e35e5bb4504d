#include "ui/MainFormLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// The list keeps the larger share of added height; the space below it
// is worth showing only from some height on, and needs no more than this.
constexpr int kBelowListMinimum = 40;
constexpr int kBelowListMaximum = 320;
constexpr int kGap = 4;

}  // namespace

TMainFormLayout MainFormLayout(QSize client)
{
    const int wider = std::max(0, client.width() - MainFormDesign::ClientSize.width());
    const int taller = std::max(0, client.height() - MainFormDesign::ClientSize.height());

    int below = std::min(taller * 2 / 5, kBelowListMaximum);
    if (below < kBelowListMinimum + 2 * kGap)
        below = 0;

    TMainFormLayout layout;
    layout.List = MainFormDesign::List.adjusted(0, 0, wider, taller - below);
    if (below > 0)
        layout.BelowList = QRect(layout.List.left(), layout.List.bottom() + 1 + kGap, layout.List.width(),
                                 below - 2 * kGap);
    layout.BottomLeftShift = QPoint(0, taller);
    return layout;
}

QRect WidenedToTheLeft(const QRect& designed, int width)
{
    if (width <= designed.width())
        return designed;
    return QRect(designed.right() + 1 - width, designed.top(), width, designed.height());
}

std::vector<int> ColumnWidths(const std::vector<int>& designed, const std::vector<int>& wanted, int addedWidth)
{
    std::vector<int> widths = designed;
    int left = std::max(0, addedWidth);
    for (;;) {
        int shortColumns = 0;
        for (std::size_t k = 0; k < widths.size(); ++k)
            if (k < wanted.size() && widths[k] < wanted[k])
                ++shortColumns;
        if (left == 0)
            return widths;
        if (shortColumns == 0)
            break;
        const int share = std::max(1, left / shortColumns);
        for (std::size_t k = 0; k < widths.size() && left > 0; ++k) {
            if (k >= wanted.size() || widths[k] >= wanted[k])
                continue;
            const int given = std::min({share, wanted[k] - widths[k], left});
            widths[k] += given;
            left -= given;
        }
    }
    int designedTotal = 0;
    for (const int width : designed)
        designedTotal += width;
    // Whole pixels by running sums, so that the shares add up to what was left.
    int shared = 0;
    int designedSoFar = 0;
    for (std::size_t k = 0; k < widths.size() && designedTotal > 0; ++k) {
        designedSoFar += designed[k];
        const int upTo = static_cast<int>(static_cast<int64_t>(left) * designedSoFar / designedTotal);
        widths[k] += upTo - shared;
        shared = upTo;
    }
    return widths;
}

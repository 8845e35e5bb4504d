#include "ui/MainFormLayout.h"

#include <algorithm>

namespace {

// The list keeps the larger share of added height; the space below it
// is worth showing only from some height on, and needs no more than this.
constexpr int kBelowListMinimum = 40;
constexpr int kBelowListMaximum = 320;
constexpr int kGap = 4;

}  // namespace

TMainFormLayout MainFormLayout(QSize client)
{
    const int wider = std::max(0, client.width() - kDesignedClientSize.width());
    const int taller = std::max(0, client.height() - kDesignedClientSize.height());

    int below = std::min(taller * 2 / 5, kBelowListMaximum);
    if (below < kBelowListMinimum + 2 * kGap)
        below = 0;

    TMainFormLayout layout;
    layout.List = kDesignedListRect.adjusted(0, 0, wider, taller - below);
    if (below > 0)
        layout.BelowList = QRect(layout.List.left(), layout.List.bottom() + 1 + kGap, layout.List.width(),
                                 below - 2 * kGap);
    layout.BottomLeftShift = QPoint(0, taller);
    layout.BottomRightShift = QPoint(wider, taller);
    return layout;
}

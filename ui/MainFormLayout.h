#pragma once
// Where the window's parts stand at a given client size. At the designed
// size (the smallest) everything stands as designed; larger, the list grows
// in both directions, the row of buttons, Auto play and the credit line keep
// together at their distance from the bottom-left corner, and part of the
// added height opens below the list for a view of its own.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The window as designed: its client size (also its smallest), where it
// opens, and each control's place at that size. Its default look and its
// resizing both start from these.
namespace MainFormDesign {
inline constexpr QSize ClientSize{447, 251};
inline constexpr QPoint Position{206, 225};
inline constexpr QRect List{8, 8, 433, 201};
inline const std::vector<int> ListColumnWidths = {100, 70, 70, 50, 50, 50};
// Along the bottom-left corner.
inline constexpr QRect NewButton{8, 208, 75, 25};
inline constexpr QRect LoadButton{80, 208, 75, 25};
inline constexpr QRect PlayButton{152, 208, 75, 25};
inline constexpr QRect AddButton{224, 208, 75, 25};
inline constexpr QRect ExtractButton{296, 208, 75, 25};
inline constexpr QRect ReplaceButton{368, 208, 75, 25};
inline constexpr QRect MakerLabel{16, 232, 37, 13};
inline constexpr QRect AddressLabel{64, 232, 106, 13};
// Along the bottom-right corner.
inline constexpr QRect AutoPlayBox{344, 232, 97, 17};
}  // namespace MainFormDesign

struct TMainFormLayout {
    QRect List;
    QRect BelowList;  // empty until the window is tall enough for it
    QPoint BottomLeftShift;  // added to the designed places of the buttons, Auto play and the credit line
};

TMainFormLayout MainFormLayout(QSize client);

// `designed` at least `width` wide, its right edge where it was: Auto play's
// place for words longer than designed (another language's).
QRect WidenedToTheLeft(const QRect& designed, int width);

// The list's column widths when the list is `addedWidth` wider than designed:
// as designed at first, then each column whose header does not show whole
// (`wanted`) takes an equal share of the added width until it does. What is
// left once every header shows is shared by all in proportion to their
// designed widths, so that the columns fill a wide list as they fill the
// designed one.
std::vector<int> ColumnWidths(const std::vector<int>& designed, const std::vector<int>& wanted, int addedWidth);

#pragma once
// The widths of the list's columns. The window sizes them for the list's
// width (a wider list first gives each column the room to show its header
// whole, MainFormLayout.h) until the user drags a divider in the header: from
// then on, and in later runs, they stay as the user set them. A header its
// column is too narrow for shows itself whole as a tooltip.

#include <memory>
#include <vector>

#include <QString>

class QEvent;
class QHelpEvent;
class QTableView;
class TWidgetEventFilter;

class TColumnSizing {
public:
    // Takes the widths the user set in an earlier run, if any, and sizes the columns.
    explicit TColumnSizing(QTableView& list);
    ~TColumnSizing();
    TColumnSizing(const TColumnSizing&) = delete;
    TColumnSizing& operator=(const TColumnSizing&) = delete;

    // The columns sized for the list's present width, or as the user set them.
    void Fit();
    // A column's whole header where its column is too narrow to show it, else nothing.
    QString HeaderTip(int column) const;

private:
    // A mouse button held on the header (a divider dragged), and its tooltips.
    bool TakeHeaderEvent(QEvent* event);
    bool ShowHeaderTip(const QHelpEvent& event) const;
    // The widths of a divider the user dragged, kept from now on.
    void KeepUserWidths();

    QTableView& list_;
    std::vector<int> userWidths_;  // empty while the window sizes the columns itself
    bool fitting_ = false;  // the window's own changes of width are not the user's
    bool headerPressed_ = false;
    std::unique_ptr<TWidgetEventFilter> headerFilter_;
};

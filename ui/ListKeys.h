#pragma once
// What the list takes from the keyboard and the mouse for itself: Space and
// Enter play the current row, a double click plays the row clicked (not a
// cell that can be edited, which is being edited, and not a row whose first
// click selected it while Auto play is on: that click played it already), and
// F2 where the current cell cannot be edited edits the row's first value that can.

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QTableView;
class TSampleTable;
class TWidgetEventFilter;

class TListKeys {
public:
    // `play` plays a row; `autoPlay` says whether Auto play is on.
    TListKeys(QTableView& list, const TSampleTable& table, std::function<void(int row)> play,
              std::function<bool()> autoPlay);
    ~TListKeys();
    TListKeys(const TListKeys&) = delete;
    TListKeys& operator=(const TListKeys&) = delete;

private:
    bool TakeListEvent(QEvent* event);
    // Notes the selected row before each mouse press, for the double click that follows.
    bool TakeViewportEvent(QEvent* event);
    bool EditFirstValueOfRow();

    QTableView& list_;
    const TSampleTable& table_;
    const std::function<void(int row)> play_;
    const std::function<bool()> autoPlay_;
    std::optional<int> selectedBeforePress_;  // in the list, before its latest mouse press
    std::unique_ptr<TWidgetEventFilter> listFilter_;
    std::unique_ptr<TWidgetEventFilter> viewportFilter_;
};

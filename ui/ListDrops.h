#pragma once
// Drag and drop on the list's rows: sound files dropped on a row replace it
// (after a question), dropped between two rows are inserted there, dropped
// below the rows or several at once are added at the end; a row dragged to
// another place in the list moves there, and dragged out becomes its
// "Sound N.wav". A line or a frame shows where a drop would go. Drops are
// taken only where the command state lets them (CommandState.h). Its texts
// are the window's (TMainForm's in the catalogues).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QPoint>

class QDropEvent;
class QEvent;
class QFrame;
class QMimeData;
class QTableView;
class QTemporaryDir;
class TCommandRunner;
class TEditor;
class TSampleTable;
class TWidgetEventFilter;

class TListDrops {
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
public:
    // `rowsAdded` is told the row count before sound files were added at the
    // end, once they were, to bring the new rows into view.
    TListDrops(QTableView& list, const TSampleTable& table, TEditor& editor, TCommandRunner& runner,
               std::function<void(int rowsBefore)> rowsAdded);
    ~TListDrops();
    TListDrops(const TListDrops&) = delete;
    TListDrops& operator=(const TListDrops&) = delete;

    // A dragged row's data: its sample written as "Sound N.wav" to a folder
    // of the window's own, as a file URL, and the row it is, so a drop back
    // on the list moves it; null if writing failed (shown).
    QMimeData* RowDragData(int row);

private:
    // Every event of the list's viewport: drags over it and drops on it, and
    // a left press on a row that may become a drag of the row.
    bool TakeViewportEvent(QEvent* event);
    bool TakeDrop(QDropEvent* event);
    void StartRowDrag(int row);
    std::optional<int> OwnDraggedRow(const QMimeData* dragged) const;  // a row of this list being moved
    // The gap before row k (the row count: after the last) at `position`;
    // with `nearestOnly`, only within a few pixels of a border between rows.
    std::optional<int> GapAt(const QPoint& position, bool nearestOnly) const;
    // The line that shows where a drop goes; nothing hides it.
    void ShowDropIndicator(std::optional<int> gap);
    // Where `files` sound files dropped at `position` would go: the row they
    // would replace, framed, or the line they would be put at.
    void ShowDropTarget(std::size_t files, const QPoint& position);

    QTableView& list_;
    const TSampleTable& table_;
    TEditor& editor_;
    TCommandRunner& runner_;
    const std::function<void(int rowsBefore)> rowsAdded_;
    QFrame* const dropIndicator_;  // the viewport's child
    QFrame* const rowIndicator_;  // frames the row a dropped file would replace
    std::optional<QPoint> dragStart_;  // where a left press on a row was, while it may become a drag
    std::unique_ptr<QTemporaryDir> dragFolder_;
    std::unique_ptr<TWidgetEventFilter> viewportFilter_;
};

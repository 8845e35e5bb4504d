#include "ui/ListKeys.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "operations/SampleTable.h"
#include "ui/WidgetEventFilter.h"

TListKeys::TListKeys(QTableView& list, const TSampleTable& table, std::function<void(int row)> play,
                     std::function<bool()> autoPlay)
    : list_(list),
      table_(table),
      play_(std::move(play)),
      autoPlay_(std::move(autoPlay)),
      listFilter_(std::make_unique<TWidgetEventFilter>(list, [this](QEvent* event) { return TakeListEvent(event); })),
      viewportFilter_(std::make_unique<TWidgetEventFilter>(*list.viewport(),
                                                           [this](QEvent* event) { return TakeViewportEvent(event); }))
{
    // Connected for as long as the list's filter lives.
    QObject::connect(&list_, &QAbstractItemView::doubleClicked, listFilter_.get(), [this](const QModelIndex& index) {
        // One gesture, one action: a cell that can be edited is being edited.
        // With auto play on, a double click whose first click selected the
        // row has played it already.
        if (!index.isValid() || (index.flags() & Qt::ItemIsEditable) ||
            (autoPlay_() && selectedBeforePress_ != index.row()))
            return;
        play_(index.row());
    });
}

TListKeys::~TListKeys() = default;

bool TListKeys::TakeListEvent(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    const bool plain = press->modifiers() == Qt::NoModifier || press->modifiers() == Qt::KeypadModifier;
    // Not a key that a cell being edited passes on to the list.
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        QApplication::focusWidget() == &list_) {
        if (const QModelIndex current = list_.currentIndex(); current.isValid())
            play_(current.row());
        return true;
    }
    return plain && key == Qt::Key_F2 && QApplication::focusWidget() == &list_ && EditFirstValueOfRow();
}

bool TListKeys::TakeViewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        selectedBeforePress_ = table_.SelectedRow();
    return false;
}

bool TListKeys::EditFirstValueOfRow()
{
    const QAbstractItemModel* model = list_.model();
    QModelIndex current = list_.currentIndex();
    if (!current.isValid() && table_.SelectedRow())
        current = model->index(*table_.SelectedRow(), 0);
    if (!current.isValid() || (current.flags() & Qt::ItemIsEditable))
        return false;  // the list edits it itself, or there is nothing to edit
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex value = model->index(current.row(), column);
        if (value.flags() & Qt::ItemIsEditable) {
            list_.selectionModel()->setCurrentIndex(value, QItemSelectionModel::NoUpdate);
            list_.edit(value);
            return true;
        }
    }
    return false;
}

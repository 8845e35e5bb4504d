// TMainForm's size: its controls placed for the size it has, the space
// below the list, and the size kept between runs.

#include "ui/derizadidi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "ui/MainFormLayout.h"
#include "ui/WindowSettings.h"

namespace {

// Room around a header's text: the section's padding and its divider.
constexpr int kHeaderTextMargin = 12;

}  // namespace

void TMainForm::RestoreWindowState()
{
    const std::optional<TWindowState> kept = SavedWindowState();
    if (!kept)
        return;
    resize(kept->Size.expandedTo(kDesignedClientSize));
    if (kept->Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A maximised window keeps the size it will return to.
    const QSize size = isMaximized() ? normalGeometry().size() : this->size();
    SaveWindowState({size.isValid() ? size : this->size(), isMaximized()});
    QWidget::closeEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutControls();
}

QRect TMainForm::BelowListArea() const
{
    return MainFormLayout(size()).BelowList;
}

void TMainForm::SetBelowList(QWidget* widget)
{
    belowList_ = widget;
    if (widget)
        widget->setParent(this);
    LayOutControls();
}

void TMainForm::LayOutControls()
{
    const TMainFormLayout layout = MainFormLayout(size());
    sampleList_->setGeometry(layout.List);
    // A wider list first gives its columns the room to show their headers whole.
    QHeaderView* header = sampleList_->horizontalHeader();
    std::vector<int> wanted;
    for (int column = 0; column < header->count(); ++column)
        wanted.push_back(header->fontMetrics().horizontalAdvance(
                             sampleList_->model()->headerData(column, Qt::Horizontal).toString()) +
                         kHeaderTextMargin);
    const std::vector<int> widths =
        ColumnWidths(kDesignedColumnWidths, wanted, layout.List.width() - kDesignedListRect.width());
    for (std::size_t column = 0; column < widths.size(); ++column)
        sampleList_->setColumnWidth(static_cast<int>(column), widths[column]);
    // The controls below the list are moved, never resized: each keeps the
    // size it was given (labels grow to fit their text) at its designed place.
    const QPoint bottomLeftDesigned[] = {{8, 208}, {80, 208}, {152, 208}, {224, 208}, {296, 208}, {368, 208}};
    QPushButton* const buttons[] = {newButton_, loadButton_, playButton_, addButton_, extractButton_, replaceButton_};
    for (std::size_t k = 0; k < std::size(buttons); ++k)
        buttons[k]->move(bottomLeftDesigned[k] + layout.BottomLeftShift);
    makerLabel_->move(QPoint(makerLabel_->x(), 232 + layout.BottomLeftShift.y()));
    addressLabel_->move(QPoint(addressLabel_->x(), 232 + layout.BottomLeftShift.y()));
    autoPlayBox_->move(QPoint(344, 232) + layout.BottomRightShift);
    if (belowList_) {
        belowList_->setGeometry(layout.BelowList);
        belowList_->setVisible(!layout.BelowList.isEmpty());
    }
}

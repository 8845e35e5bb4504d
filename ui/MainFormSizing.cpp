// TMainForm's size: its controls placed for the size it has, the list's
// columns, the space below the list, and the sizes kept between runs.

#include "ui/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QToolTip>

#include "ui/MainFormLayout.h"
#include "ui/SampleTableModel.h"
#include "ui/WindowSettings.h"

namespace {

// Room around a header's text: the section's padding and its divider.
constexpr int kHeaderTextMargin = 12;

}  // namespace

void TMainForm::RestoreWindowState()
{
    userColumnWidths_ = SavedColumnWidths();
    if (userColumnWidths_.size() != static_cast<std::size_t>(TSampleTableModel::kColumnCount))
        userColumnWidths_.clear();
    QHeaderView* header = SampleList->horizontalHeader();
    // A divider dragged (or double-clicked) in the header is the user's; a
    // width changed any other way is not.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (headerPressed_ && !sizingColumns_)
            ColumnResizedByUser();
    });
    header->viewport()->installEventFilter(this);
    SizeColumns();
    const std::optional<TWindowState> kept = SavedWindowState();
    if (!kept)
        return;
    resize(kept->Size.expandedTo(MainFormDesign::ClientSize));
    if (kept->Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    player_.Stop();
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

std::vector<std::pair<QPushButton*, QRect>> TMainForm::DesignedButtonPlaces() const
{
    return {
        {NewButton, MainFormDesign::NewButton},         {LoadButton, MainFormDesign::LoadButton},
        {PlayButton, MainFormDesign::PlayButton},       {AddButton, MainFormDesign::AddButton},
        {ExtractButton, MainFormDesign::ExtractButton}, {ReplaceButton, MainFormDesign::ReplaceButton},
    };
}

void TMainForm::LayOutControls()
{
    const TMainFormLayout layout = MainFormLayout(size());
    SampleList->setGeometry(layout.List);
    SizeColumns();
    // The controls below the list are moved, never resized: each keeps the
    // size it was given at its designed place.
    for (const auto& [button, place] : DesignedButtonPlaces())
        button->move(place.topLeft() + layout.BottomLeftShift);
    // Labels grow to the right to fit their text: only their height follows the designed place.
    for (const auto& [label, place] : {std::pair<QLabel*, QRect>{MakerLabel, MainFormDesign::MakerLabel},
                                       std::pair<QLabel*, QRect>{AddressLabel, MainFormDesign::AddressLabel}})
        label->move(QPoint(label->x(), place.y() + layout.BottomLeftShift.y()));
    // Auto play stays with the buttons it belongs to, not alone at the far right.
    AutoPlayBox->move(WidenedToTheLeft(MainFormDesign::AutoPlayBox, AutoPlayBox->width()).topLeft() +
                      layout.BottomLeftShift);
    if (belowList_) {
        belowList_->setGeometry(layout.BelowList);
        belowList_->setVisible(!layout.BelowList.isEmpty());
    }
}

void TMainForm::SizeColumns()
{
    std::vector<int> widths = userColumnWidths_;
    if (widths.empty()) {
        // A wider list first gives its columns the room to show their headers whole.
        QHeaderView* header = SampleList->horizontalHeader();
        std::vector<int> wanted;
        for (int column = 0; column < header->count(); ++column)
            wanted.push_back(header->fontMetrics().horizontalAdvance(
                                 SampleList->model()->headerData(column, Qt::Horizontal).toString()) +
                             kHeaderTextMargin);
        widths = ColumnWidths(MainFormDesign::ListColumnWidths, wanted,
                              SampleList->width() - MainFormDesign::List.width());
    }
    sizingColumns_ = true;
    for (std::size_t column = 0; column < widths.size(); ++column)
        SampleList->setColumnWidth(static_cast<int>(column), widths[column]);
    sizingColumns_ = false;
}

void TMainForm::ColumnResizedByUser()
{
    userColumnWidths_.clear();
    for (int column = 0; column < TSampleTableModel::kColumnCount; ++column)
        userColumnWidths_.push_back(SampleList->columnWidth(column));
    SaveColumnWidths(userColumnWidths_);
}

QString TMainForm::HeaderTip(int column) const
{
    const QHeaderView* header = SampleList->horizontalHeader();
    const QString text = SampleList->model()->headerData(column, Qt::Horizontal).toString();
    if (header->fontMetrics().horizontalAdvance(text) + kHeaderTextMargin <= header->sectionSize(column))
        return {};
    return text;
}

bool TMainForm::ShowHeaderTip(QHelpEvent* event)
{
    QHeaderView* header = SampleList->horizontalHeader();
    const int column = header->logicalIndexAt(event->pos());
    const QString tip = column < 0 ? QString() : HeaderTip(column);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, header->viewport());
    return true;
}

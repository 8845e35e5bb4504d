#include "ui/ColumnSizing.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

#include "ui/MainFormLayout.h"
#include "ui/SampleTableModel.h"
#include "ui/WidgetEventFilter.h"
#include "ui/WindowSettings.h"

namespace {

// Room around a header's text: the section's padding and its divider.
constexpr int kHeaderTextMargin = 12;

}  // namespace

TColumnSizing::TColumnSizing(QTableView& list)
    : list_(list),
      userWidths_(SavedColumnWidths()),
      headerFilter_(std::make_unique<TWidgetEventFilter>(*list.horizontalHeader()->viewport(),
                                                         [this](QEvent* event) { return TakeHeaderEvent(event); }))
{
    if (userWidths_.size() != static_cast<std::size_t>(TSampleTableModel::kColumnCount))
        userWidths_.clear();
    // A divider dragged (or double-clicked) in the header is the user's; a
    // width changed any other way is not. (Connected for as long as the filter lives.)
    QObject::connect(list_.horizontalHeader(), &QHeaderView::sectionResized, headerFilter_.get(), [this] {
        if (headerPressed_ && !fitting_)
            KeepUserWidths();
    });
    Fit();
}

TColumnSizing::~TColumnSizing() = default;

void TColumnSizing::Fit()
{
    std::vector<int> widths = userWidths_;
    if (widths.empty()) {
        // A wider list first gives its columns the room to show their headers whole.
        QHeaderView* header = list_.horizontalHeader();
        std::vector<int> wanted;
        for (int column = 0; column < header->count(); ++column)
            wanted.push_back(
                header->fontMetrics().horizontalAdvance(list_.model()->headerData(column, Qt::Horizontal).toString()) +
                kHeaderTextMargin);
        widths = ColumnWidths(MainFormDesign::ListColumnWidths, wanted, list_.width() - MainFormDesign::List.width());
    }
    fitting_ = true;
    for (std::size_t column = 0; column < widths.size(); ++column)
        list_.setColumnWidth(static_cast<int>(column), widths[column]);
    fitting_ = false;
}

void TColumnSizing::KeepUserWidths()
{
    userWidths_.clear();
    for (int column = 0; column < TSampleTableModel::kColumnCount; ++column)
        userWidths_.push_back(list_.columnWidth(column));
    SaveColumnWidths(userWidths_);
}

QString TColumnSizing::HeaderTip(int column) const
{
    const QHeaderView* header = list_.horizontalHeader();
    const QString text = list_.model()->headerData(column, Qt::Horizontal).toString();
    if (header->fontMetrics().horizontalAdvance(text) + kHeaderTextMargin <= header->sectionSize(column))
        return {};
    return text;
}

bool TColumnSizing::TakeHeaderEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return ShowHeaderTip(*static_cast<QHelpEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        headerPressed_ = true;
        return false;
    case QEvent::MouseButtonRelease:
        headerPressed_ = false;
        return false;
    default:
        return false;
    }
}

bool TColumnSizing::ShowHeaderTip(const QHelpEvent& event) const
{
    QHeaderView* header = list_.horizontalHeader();
    const int column = header->logicalIndexAt(event.pos());
    const QString tip = column < 0 ? QString() : HeaderTip(column);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), tip, header->viewport());
    return true;
}

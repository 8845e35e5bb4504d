// TMainForm's size: its controls placed for the size it has (the list's
// columns by TColumnSizing), the space below the list, and the sizes kept between runs.

#include "ui/derizadidi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "ui/ColumnSizing.h"
#include "ui/MainFormLayout.h"
#include "ui/WindowSettings.h"

void TMainForm::RestoreWindowState()
{
    columns_ = std::make_unique<TColumnSizing>(*SampleList);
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
    columns_->Fit();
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

QString TMainForm::HeaderTip(int column) const
{
    return columns_->HeaderTip(column);
}

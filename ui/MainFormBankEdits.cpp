// TMainForm's commands that edit the bank itself: Delete (the Delete key),
// Insert sound before..., Move up and Move down (Ctrl+Up, Ctrl+Down) in the
// list's menu, and the Sample Rate and loop cells edited in place.

#include "ui/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "operations/SampleSettings.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/SampleTableModel.h"

void TMainForm::AddBankEditActions()
{
    insertAction_ = listMenu_->addAction(QStringLiteral("Insert sound before..."), this, [this] {
        RunLongCommand(QStringLiteral("Inserting..."), [this] { editor_.InsertBeforeSelected(); });
    });
    deleteAction_ = listMenu_->addAction(QStringLiteral("Delete"), this, [this] {
        RunLongCommand(QStringLiteral("Deleting..."), [this] { editor_.DeleteSelected(); });
    });
    moveUpAction_ = listMenu_->addAction(QStringLiteral("Move up"), this, [this] {
        RunLongCommand(QStringLiteral("Moving..."), [this] { editor_.MoveSelected(-1); });
    });
    moveDownAction_ = listMenu_->addAction(QStringLiteral("Move down"), this, [this] {
        RunLongCommand(QStringLiteral("Moving..."), [this] { editor_.MoveSelected(+1); });
    });
    deleteAction_->setShortcut(QKeySequence(Qt::Key_Delete));
    moveUpAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveDownAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The keys work while the list has the focus, and not inside a cell being edited.
    for (QAction* action : {deleteAction_, moveUpAction_, moveDownAction_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        SampleList->addAction(action);
    }
    UpdateBankEditActions();

    SampleList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    model_->SetCellEdit([this](int row, ESampleSetting setting, const QString& text) {
        const std::string typed = text.toStdString();
        const std::optional<int32_t> value = ParseSetting(setting, typed);
        if (!value) {
            errorBox_.ShowError(ApplicationTitle(), QString::fromStdString(SettingRangeMessage(setting, typed)) + '.');
            return;
        }
        RunCommand([&] { editor_.SetValue(row, setting, *value); });
    });
}

void TMainForm::UpdateBankEditActions()
{
    const std::optional<int> row = table_.SelectedRow();
    // As Replace: a selected row of a bank that may change, no command running.
    const bool editable = row.has_value() && editor_.CanChangeBank() && ReplaceButton->isEnabled();
    insertAction_->setEnabled(editable);
    deleteAction_->setEnabled(editable);
    moveUpAction_->setEnabled(editable && *row > 0);
    moveDownAction_->setEnabled(editable && *row < table_.Count() - 1);
}

// TMainForm's commands that edit the bank itself: Delete (the Delete key),
// Insert sound before... (the Insert key), Move up and Move down (Ctrl+Up, Ctrl+Down) in the
// list's menu, and the Sample Rate and loop cells edited in place.

#include "ui/MainForm.h"

#include <limits>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "operations/SampleSettings.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/SampleTableModel.h"

namespace {

// SettingRangeMessage(setting, typed), closed by a full stop, in the user's language.
QString SettingRangeText(ESampleSetting setting, const QString& typed)
{
    const char* shape = "";
    switch (setting) {
    case ESampleSetting::Rate:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Sample rate must be a whole number from %1 to %2, not '%3'.");
        break;
    case ESampleSetting::LoopStart:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Loop start must be a whole number from %1 to %2, not '%3'.");
        break;
    case ESampleSetting::LoopEnd:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Loop end must be a whole number from %1 to %2, not '%3'.");
        break;
    }
    return QCoreApplication::translate("TMainForm", shape)
        .arg(QString::number(LowestSetting(setting)), QString::number(std::numeric_limits<int32_t>::max()), typed);
}

}  // namespace

void TMainForm::AddBankEditActions()
{
    insertAction_ = listMenu_->addAction(tr("Insert sound before..."), this, [this] {
        runner_.RunLong(tr("Inserting..."), [this] { editor_.InsertBeforeSelected(); });
    });
    deleteAction_ = listMenu_->addAction(
        tr("Delete"), this, [this] { runner_.RunLong(tr("Deleting..."), [this] { editor_.DeleteSelected(); }); });
    moveUpAction_ = listMenu_->addAction(
        tr("Move up"), this, [this] { runner_.RunLong(tr("Moving..."), [this] { editor_.MoveSelected(-1); }); });
    moveDownAction_ = listMenu_->addAction(
        tr("Move down"), this, [this] { runner_.RunLong(tr("Moving..."), [this] { editor_.MoveSelected(+1); }); });
    insertAction_->setShortcut(QKeySequence(Qt::Key_Insert));
    deleteAction_->setShortcut(QKeySequence(Qt::Key_Delete));
    moveUpAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveDownAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The keys work while the list has the focus, and not inside a cell being edited.
    for (QAction* action : {insertAction_, deleteAction_, moveUpAction_, moveDownAction_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        SampleList->addAction(action);
    }

    SampleList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    model_->SetCellEdit([this](int row, ESampleSetting setting, const QString& text) {
        const std::optional<int32_t> value = ParseSetting(setting, text.toStdString());
        if (!value) {
            errorBox_.ShowError(ApplicationTitle(), SettingRangeText(setting, text));
            return;
        }
        runner_.Run([&] { editor_.SetValue(row, setting, *value); });
    });
}

// TMainForm's watch on the bank's files: when another program changes them,
// the bank is loaded again once the changes settle.

#include "ui/MainForm.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTableView>
#include <QTimer>

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "operations/SampleTable.h"
#include "ui/FailureWording.h"

namespace {

// Long enough for a writer's burst of changes to end before the bank is read again.
constexpr int kReloadDelayMs = 300;

}  // namespace

void TMainForm::SetUpBankWatch()
{
    bankWatcher_ = new QFileSystemWatcher(this);
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(kReloadDelayMs);
    connect(bankWatcher_, &QFileSystemWatcher::fileChanged, reloadTimer_, qOverload<>(&QTimer::start));
    connect(reloadTimer_, &QTimer::timeout, this, &TMainForm::ReloadChangedBank);
}

void TMainForm::WatchBank()
{
    // A file replaced by a rename is no longer watched: each time, the bank's
    // two files as they are now.
    const QStringList watched = bankWatcher_->files();
    if (!watched.isEmpty())
        bankWatcher_->removePaths(watched);
    const std::string& bank = editor_.BankPath();
    if (bank.empty())
        return;
    for (const std::string& path : {bank, IndexPathOf(bank)})
        if (QFileInfo::exists(QString::fromStdString(path)))
            bankWatcher_->addPath(QString::fromStdString(path));
}

void TMainForm::ReloadChangedBank()
{
    // Never in the middle of a command (a progress dialog or a sound lets events through).
    if (runner_.Busy()) {
        reloadTimer_->start();
        return;
    }
    const QString name = QFileInfo(QString::fromStdString(editor_.BankPath())).fileName();
    // Nobody asked for this: a bank that cannot be read now is noted, not put in an error box.
    bool changed = false;
    try {
        changed = editor_.Reload();
    } catch (...) {
        emit StatusNote(tr("%1 cannot be read now: %2").arg(name, CurrentFailureText()));
    }
    WatchBank();
    if (!changed)
        return;
    emit StatusNote(tr("Loaded again: %1 was changed by another program").arg(name));
}

void TMainForm::ShowTableSelection()
{
    const QModelIndexList shown = SampleList->selectionModel()->selectedRows();
    const std::optional<int> row = table_.SelectedRow();
    if (shown.size() == (row ? 1 : 0) && (!row || shown.first().row() == *row))
        return;
    if (row)
        SampleList->selectRow(*row);
    else
        SampleList->clearSelection();
}

#include "ui/BankWatch.h"

#include <utility>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "bank/BankPath.h"
#include "operations/Editor.h"
#include "ui/FailureWording.h"

namespace {

// Long enough for a writer's burst of changes to end before the bank is read again.
constexpr int kReloadDelayMs = 300;

}  // namespace

TBankWatch::TBankWatch(TEditor& editor, std::function<bool()> busy, std::function<void(const QString& note)> note)
    : editor_(editor),
      busy_(std::move(busy)),
      note_(std::move(note)),
      watcher_(new QFileSystemWatcher(this)),
      reloadTimer_(new QTimer(this))
{
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(kReloadDelayMs);
    connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_, qOverload<>(&QTimer::start));
    connect(reloadTimer_, &QTimer::timeout, this, &TBankWatch::ReloadChangedBank);
}

void TBankWatch::Follow()
{
    const QStringList watched = watcher_->files();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    const std::string& bank = editor_.BankPath();
    if (bank.empty())
        return;
    for (const std::string& path : {bank, IndexPathOf(bank)})
        if (QFileInfo::exists(QString::fromStdString(path)))
            watcher_->addPath(QString::fromStdString(path));
}

void TBankWatch::ReloadChangedBank()
{
    // Never in the middle of a command (a progress dialog or a sound lets events through).
    if (busy_()) {
        reloadTimer_->start();
        return;
    }
    const QString name = QFileInfo(QString::fromStdString(editor_.BankPath())).fileName();
    // Nobody asked for this: a bank that cannot be read now is noted, not put in an error box.
    bool changed = false;
    try {
        changed = editor_.Reload();
    } catch (...) {
        note_(QCoreApplication::translate("TMainForm", "%1 cannot be read now: %2").arg(name, CurrentFailureText()));
    }
    Follow();
    if (!changed)
        return;
    note_(QCoreApplication::translate("TMainForm", "Loaded again: %1 was changed by another program").arg(name));
}

// TMainForm's ways in besides the buttons: the list's context menu with the
// whole-bank commands, sound files dropped on the list, rows dragged out, a
// bank named on the command line, and the bank loaded again when another
// program changes it.

#include "ui/derizadidi.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "operations/SampleTable.h"
#include "ui/CommandProgress.h"

namespace {

// Long enough for a writer's burst of changes to end before the bank is read again.
constexpr int kReloadDelayMs = 300;

std::vector<std::string> LocalFilesOf(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

}  // namespace

void TMainForm::OpenBank(const QString& dataPath)
{
    RunCommand([&] { editor_.LoadBank(dataPath.toStdString()); });
}

void TMainForm::SetUpListMenu()
{
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("ListMenu"));
    playAction_ = listMenu_->addAction(QStringLiteral("Play"), this, [this] { Button2Click(); });
    extractAction_ = listMenu_->addAction(QStringLiteral("Extract..."), this, [this] { Button3Click(); });
    replaceAction_ = listMenu_->addAction(QStringLiteral("Replace..."), this, [this] { Button5Click(); });
    listMenu_->addSeparator();
    extractAllAction_ = listMenu_->addAction(QStringLiteral("Extract all to folder..."), this, [this] {
        std::optional<std::pair<std::string, int>> done;
        RunLongCommand(QStringLiteral("Extracting every sample..."), [&] { done = editor_.ExtractAll(); });
        if (done)
            emit StatusNote(
                QStringLiteral("%1 samples written to %2").arg(done->second).arg(QString::fromStdString(done->first)));
    });
    replaceFromFolderAction_ = listMenu_->addAction(QStringLiteral("Replace from folder..."), this, [this] {
        std::optional<std::pair<std::string, int>> done;
        RunLongCommand(QStringLiteral("Replacing samples..."), [&] { done = editor_.ReplaceFromFolder(); });
        if (done)
            emit StatusNote(QStringLiteral("%1 samples replaced from %2")
                                .arg(done->second)
                                .arg(QString::fromStdString(done->first)));
    });
    sampleList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sampleList_, &QWidget::customContextMenuRequested, this, &TMainForm::ShowListMenu);
    // Enabled as the buttons are, for the row the menu was opened on.
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        const bool row = table_.SelectedRow().has_value();
        const bool bank = editor_.CanChangeBank();
        playAction_->setEnabled(row && playButton_->isEnabled());
        extractAction_->setEnabled(row && extractButton_->isEnabled());
        replaceAction_->setEnabled(row && replaceButton_->isEnabled());
        extractAllAction_->setEnabled(bank && table_.Count() > 0);
        replaceFromFolderAction_->setEnabled(bank && table_.Count() > 0);
    });
}

void TMainForm::ShowListMenu(const QPoint& position)
{
    listMenu_->popup(sampleList_->viewport()->mapToGlobal(position));
}

void TMainForm::RunLongCommand(const QString& label, const std::function<void()>& command)
{
    TCommandProgress progress(*this, label);
    editor_.SetProgress(progress.Callback());
    RunCommand(command);
    editor_.SetProgress({});
}

void TMainForm::SetUpDragAndDrop()
{
    // The view's own drag and drop stays off (it would move rows); the
    // window takes drags over the rows and starts drags from them itself.
    sampleList_->viewport()->setAcceptDrops(true);
}

// Called by eventFilter for every event of the list's viewport.
bool TMainForm::TakeDrag(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Sound files only from outside, only into a bank that may change,
        // and not while a command (a sound playing) runs.
        if (drag->source() == nullptr && !LocalFilesOf(drag->mimeData()).empty() && editor_.CanChangeBank() &&
            commandsRunning_ == 0) {
            drag->acceptProposedAction();
            return true;
        }
        drag->ignore();
        return true;
    }
    case QEvent::Drop:
        return TakeDrop(static_cast<QDropEvent*>(event));
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && sampleList_->indexAt(press->position().toPoint()).isValid())
            dragStart_ = press->position().toPoint();
        else
            dragStart_.reset();
        return false;
    }
    case QEvent::MouseButtonRelease:
        dragStart_.reset();
        return false;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (!dragStart_ || !(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - *dragStart_).manhattanLength() < QApplication::startDragDistance())
            return false;
        const int row = sampleList_->rowAt(dragStart_->y());
        dragStart_.reset();
        if (row < 0)
            return false;
        StartRowDrag(row);
        return true;
    }
    default:
        return false;
    }
}

bool TMainForm::TakeDrop(QDropEvent* event)
{
    const std::vector<std::string> files = LocalFilesOf(event->mimeData());
    if (files.empty() || !editor_.CanChangeBank() || commandsRunning_ > 0) {
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    const int row = sampleList_->rowAt(event->position().toPoint().y());
    if (files.size() == 1 && row >= 0) {
        RunLongCommand(QStringLiteral("Replacing sample %1...").arg(row + 1),
                       [&] { editor_.ReplaceWithFile(row, files[0]); });
        return true;
    }
    // Below the rows, or several at once: added at the end in the order given.
    const int rowsBefore = table_.Count();
    RunLongCommand(QStringLiteral("Adding sounds..."), [&] { editor_.AddFiles(files); });
    ScrollToLastRowIfAdded(rowsBefore);
    return true;
}

QMimeData* TMainForm::RowDragData(int row)
{
    if (row < 0 || row >= table_.Count())
        return nullptr;
    // A folder of the window's own, so the file can keep the name the bank gives it.
    if (!dragFolder_ || !dragFolder_->isValid())
        dragFolder_ = std::make_unique<QTemporaryDir>();
    const QString path = dragFolder_->filePath(QString::fromStdString(table_.CaptionOf(row)));
    bool written = false;
    RunLongCommand(QStringLiteral("Extracting..."), [&] {
        editor_.ExtractRowTo(row, path.toStdString());
        written = true;
    });
    if (!written)
        return nullptr;
    auto* dragged = new QMimeData;
    dragged->setUrls({QUrl::fromLocalFile(path)});
    return dragged;
}

void TMainForm::StartRowDrag(int row)
{
    QMimeData* dragged = RowDragData(row);
    if (!dragged)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    drag->exec(Qt::CopyAction);
}

void TMainForm::ScrollToLastRowIfAdded(int rowsBefore)
{
    // The selection stays where it was; the new row is brought into view.
    // Once the view has laid the new rows out (it does so on its next turn).
    if (table_.Count() > rowsBefore)
        QTimer::singleShot(0, this, [this] {
            if (table_.Count() > 0)
                sampleList_->scrollTo(sampleList_->model()->index(table_.Count() - 1, 0));
        });
}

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
    if (commandsRunning_ > 0) {
        reloadTimer_->start();
        return;
    }
    const QString name = QFileInfo(QString::fromStdString(editor_.BankPath())).fileName();
    // Nobody asked for this: a bank that cannot be read now is noted, not put in an error box.
    bool changed = false;
    try {
        changed = editor_.Reload();
    } catch (...) {
        emit StatusNote(
            QStringLiteral("%1 cannot be read now: %2").arg(name, QString::fromStdString(CurrentFailureMessage())));
    }
    WatchBank();
    if (!changed)
        return;
    ShowTableSelection();
    emit StatusNote(QStringLiteral("Loaded again: %1 was changed by another program").arg(name));
}

void TMainForm::ShowTableSelection()
{
    if (const auto row = table_.SelectedRow())
        sampleList_->selectRow(*row);
}

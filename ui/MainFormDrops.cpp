// TMainForm's drag and drop: sound files dropped on the list replace a row or
// are added at the end, and a row dragged out becomes its "Sound N.wav".

#include "ui/MainForm.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include "operations/SampleTable.h"

namespace {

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

void TMainForm::SetUpDragAndDrop()
{
    // The view's own drag and drop stays off (it would move rows); the
    // window takes drags over the rows and starts drags from them itself.
    SampleList->viewport()->setAcceptDrops(true);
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
        if (press->button() == Qt::LeftButton && SampleList->indexAt(press->position().toPoint()).isValid())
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
        const int row = SampleList->rowAt(dragStart_->y());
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
    const int row = SampleList->rowAt(event->position().toPoint().y());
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

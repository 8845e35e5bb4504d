#include "ui/ListDrops.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include "operations/Editor.h"
#include "operations/SampleTable.h"
#include "ui/CommandRunner.h"
#include "ui/OutcomeNotes.h"
#include "ui/WidgetEventFilter.h"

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

// How near a border between two rows a drop counts as between them, in pixels.
constexpr int kBetweenRows = 4;

// A row dragged from a list carries, beside its file, which window and row it
// came from; only the same window in the same process takes it as a move.
// (The drag's source object is not enough: it is known only while the
// platform runs the drag, and a drop into another editor must stay a file.)
const QString kSampleRowFormat = QStringLiteral("application/x-talvo-sample-row");

QByteArray DragOrigin(const void* window)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '/' +
           QByteArray::number(reinterpret_cast<quintptr>(window));
}

}  // namespace

std::optional<int> TListDrops::GapAt(const QPoint& position, bool nearestOnly) const
{
    const int row = list_.rowAt(position.y());
    if (row < 0)
        return table_.Count();
    const int top = list_.rowViewportPosition(row);
    const int height = list_.rowHeight(row);
    const int y = position.y() - top;
    if (!nearestOnly)
        return y < height / 2 ? row : row + 1;
    if (y < kBetweenRows)
        return row;
    if (y >= height - kBetweenRows)
        return row + 1;
    return std::nullopt;
}

void TListDrops::ShowDropTarget(std::size_t files, const QPoint& position)
{
    const int row = list_.rowAt(position.y());
    const std::optional<int> gap = GapAt(position, true);
    // One file on a row replaces it: the row is framed.
    if (files == 1 && row >= 0 && !gap) {
        ShowDropIndicator(std::nullopt);
        rowIndicator_->setGeometry(0, list_.rowViewportPosition(row), list_.viewport()->width(), list_.rowHeight(row));
        rowIndicator_->show();
        rowIndicator_->raise();
        return;
    }
    // Between two rows: inserted there; elsewhere: added after the last row.
    ShowDropIndicator(gap && row >= 0 ? *gap : table_.Count());
}

void TListDrops::ShowDropIndicator(std::optional<int> gap)
{
    rowIndicator_->hide();
    if (!gap) {
        dropIndicator_->hide();
        return;
    }
    const int rows = table_.Count();
    const int y = *gap < rows ? list_.rowViewportPosition(*gap)
                  : rows > 0  ? list_.rowViewportPosition(rows - 1) + list_.rowHeight(rows - 1)
                              : 0;
    dropIndicator_->setGeometry(0, std::max(0, y - 1), list_.viewport()->width(), 2);
    dropIndicator_->show();
    dropIndicator_->raise();
}

TListDrops::TListDrops(QTableView& list, const TSampleTable& table, TEditor& editor, TCommandRunner& runner,
                       std::function<void(int rowsBefore)> rowsAdded)
    : list_(list),
      table_(table),
      editor_(editor),
      runner_(runner),
      rowsAdded_(std::move(rowsAdded)),
      dropIndicator_(new QFrame(list.viewport())),
      rowIndicator_(new QFrame(list.viewport())),
      viewportFilter_(std::make_unique<TWidgetEventFilter>(*list.viewport(),
                                                           [this](QEvent* event) { return TakeViewportEvent(event); }))
{
    dropIndicator_->setObjectName(QStringLiteral("DropIndicator"));
    dropIndicator_->setAccessibleName(tr("Where the dragged row or the dropped files go"));
    dropIndicator_->setFrameShape(QFrame::HLine);
    dropIndicator_->setAutoFillBackground(true);
    dropIndicator_->setBackgroundRole(QPalette::Highlight);
    dropIndicator_->hide();
    rowIndicator_->setObjectName(QStringLiteral("DropRowIndicator"));
    rowIndicator_->setAccessibleName(tr("The sample a dropped file replaces"));
    rowIndicator_->setFrameShape(QFrame::Box);
    rowIndicator_->setLineWidth(2);
    rowIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette framed = rowIndicator_->palette();
    framed.setColor(QPalette::WindowText, framed.color(QPalette::Highlight));
    rowIndicator_->setPalette(framed);
    rowIndicator_->hide();
    // The view's own drag and drop stays off (it would move rows); the
    // window takes drags over the rows and starts drags from them itself.
    list_.viewport()->setAcceptDrops(true);
}

TListDrops::~TListDrops() = default;

bool TListDrops::TakeViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const QPoint position = drag->position().toPoint();
        // A row of this list moved, or sound files from outside; only into a
        // bank that may change, and not while a command (a sound playing) runs.
        const bool ownRow = OwnDraggedRow(drag->mimeData()).has_value();
        const std::size_t files = drag->source() == nullptr ? LocalFilesOf(drag->mimeData()).size() : 0;
        if ((ownRow || files > 0) && runner_.State().Drop()) {
            drag->acceptProposedAction();
            if (ownRow)
                ShowDropIndicator(GapAt(position, false));
            else
                ShowDropTarget(files, position);
            return true;
        }
        ShowDropIndicator(std::nullopt);
        drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        ShowDropIndicator(std::nullopt);
        return true;
    case QEvent::Drop:
        return TakeDrop(static_cast<QDropEvent*>(event));
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && list_.indexAt(press->position().toPoint()).isValid())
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
        if (!dragStart_ || !(move->buttons() & Qt::LeftButton))
            return false;
        // Not yet a drag, but no longer the list's own: it would move the
        // highlight to the row under the pointer, away from the row carried.
        if ((move->position().toPoint() - *dragStart_).manhattanLength() < QApplication::startDragDistance())
            return true;
        const int row = list_.rowAt(dragStart_->y());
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

bool TListDrops::TakeDrop(QDropEvent* event)
{
    ShowDropIndicator(std::nullopt);
    const QPoint position = event->position().toPoint();
    if (const std::optional<int> dragged = OwnDraggedRow(event->mimeData()); dragged && runner_.State().Drop()) {
        event->acceptProposedAction();
        const int from = *dragged;
        const int gap = *GapAt(position, false);
        runner_.RunLong(tr("Moving sample %1...").arg(from + 1), [&] { editor_.MoveRowToGap(from, gap); });
        return true;
    }
    const std::vector<std::string> files = LocalFilesOf(event->mimeData());
    if (files.empty() || !runner_.State().Drop()) {
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    const int row = list_.rowAt(position.y());
    // Between two rows: inserted there, in the order given, as one change.
    if (const std::optional<int> gap = GapAt(position, true); gap && row >= 0) {
        runner_.RunLong(tr("Inserting sounds..."), [&] { editor_.InsertFiles(*gap, files); });
        return true;
    }
    if (files.size() == 1 && row >= 0) {
        runner_.RunLong(tr("Replacing sample %1...").arg(row + 1), [&] { editor_.ReplaceWithFile(row, files[0]); });
        return true;
    }
    // Below the rows, or several at once: added at the end in the order given.
    // Each file is added whole, one after another: a failure says which were added and which not tried.
    const int rowsBefore = table_.Count();
    runner_.RunLong(
        tr("Adding sounds..."), [&] { editor_.AddFiles(files); },
        [&] { return PartlyAddedNote(files, table_.Count() - rowsBefore, rowsBefore); });
    rowsAdded_(rowsBefore);
    return true;
}

QMimeData* TListDrops::RowDragData(int row)
{
    if (row < 0 || row >= table_.Count())
        return nullptr;
    // A folder of the window's own, so the file can keep the name the bank gives it.
    if (!dragFolder_ || !dragFolder_->isValid())
        dragFolder_ = std::make_unique<QTemporaryDir>();
    const QString path = dragFolder_->filePath(QString::fromStdString(table_.CaptionOf(row)));
    bool written = false;
    runner_.RunLong(tr("Extracting..."), [&] {
        editor_.ExtractRowTo(row, path.toStdString());
        written = true;
    });
    if (!written)
        return nullptr;
    auto* dragged = new QMimeData;
    dragged->setUrls({QUrl::fromLocalFile(path)});
    dragged->setData(kSampleRowFormat, DragOrigin(this) + '/' + QByteArray::number(row));
    return dragged;
}

std::optional<int> TListDrops::OwnDraggedRow(const QMimeData* dragged) const
{
    if (!dragged || !dragged->hasFormat(kSampleRowFormat))
        return std::nullopt;
    const QByteArray origin = DragOrigin(this) + '/';
    const QByteArray carried = dragged->data(kSampleRowFormat);
    if (!carried.startsWith(origin))
        return std::nullopt;
    bool number = false;
    const int row = carried.mid(origin.size()).toInt(&number);
    if (!number || row < 0 || row >= table_.Count())
        return std::nullopt;
    return row;
}

void TListDrops::StartRowDrag(int row)
{
    QMimeData* dragged = RowDragData(row);
    if (!dragged)
        return;
    auto* drag = new QDrag(&list_);
    drag->setMimeData(dragged);
    drag->exec(Qt::CopyAction);
}

#include "ui/TransientNote.h"

#include <algorithm>

#include <QEvent>
#include <QTimer>

namespace {

// Long enough to read a line or two; a longer note stays a little longer.
constexpr int kShownMs = 6000;
constexpr int kMsPerCharacter = 40;
constexpr int kLongestMs = 15000;
constexpr int kMargin = 3;

}  // namespace

TTransientNote::TTransientNote(QWidget& over, QWidget& area)
    : QLabel(&over), area_(area), hideTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Note"));
    setAccessibleDescription(tr("What a command just did"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMargin(kMargin);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
    hide();
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    area_.installEventFilter(this);
}

void TTransientNote::Show(const QString& note)
{
    setText(note);
    setToolTip(note);
    setAccessibleName(note);
    Place();
    show();
    raise();
    hideTimer_->start(std::clamp(kShownMs + kMsPerCharacter * static_cast<int>(note.size()), kShownMs, kLongestMs));
}

void TTransientNote::Place()
{
    // The area's rectangle in the parent's coordinates, then the note along its bottom.
    const QRect area(area_.mapTo(parentWidget(), QPoint(0, 0)), area_.size());
    const int width = std::max(area.width() - 2 * kMargin, 1);
    const int height = std::min(heightForWidth(width), std::max(area.height() / 2, fontMetrics().height()));
    setGeometry(area.left() + kMargin, area.bottom() + 1 - kMargin - height, width, height);
}

bool TTransientNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &area_ && event->type() == QEvent::Resize && isVisible())
        Place();
    return QLabel::eventFilter(watched, event);
}

void TTransientNote::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    hide();
}

#include "PlaybackInputGate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool IsKey(const QEvent& event, int key)
{
    const auto& keyEvent = static_cast<const QKeyEvent&>(event);
    return keyEvent.key() == key;
}

bool IsQuitKey(const QEvent& event)
{
    return static_cast<const QKeyEvent&>(event).keyCombination() == QKeySequence(QKeySequence::Quit)[0] ||
           static_cast<const QKeyEvent&>(event).keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Q);
}

}  // namespace

TPlaybackInputGate::TPlaybackInputGate(QWidget& window, QAbstractButton& stopButton, std::function<void()> stop)
    : window_(window), stopButton_(stopButton), stop_(std::move(stop))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TPlaybackInputGate::~TPlaybackInputGate()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : held_)
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
}

bool TPlaybackInputGate::IsWindow(QObject* object) const
{
    return object == &window_ || (object && object == window_.windowHandle());
}

bool TPlaybackInputGate::OnStopButton(QObject* watched, QEvent* event) const
{
    if (watched != &stopButton_ && !(watched && watched == stopButton_.window()->windowHandle()))
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && stopButton_.isVisible() &&
           stopButton_.rect().contains(stopButton_.mapFromGlobal(mouse->globalPosition().toPoint()));
}

void TPlaybackInputGate::Hold(QObject* watched, const QEvent& event)
{
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event.clone()));
}

bool TPlaybackInputGate::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && IsWindow(watched)) {
        stop_();
        return false;  // and the window closes
    }
    if (!IsUserInput(type))
        return false;

    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (IsKey(*event, Qt::Key_Escape)) {
            if (type != QEvent::KeyRelease)
                stop_();
            event->accept();
            return true;
        }
        if (IsQuitKey(*event)) {
            stop_();
            if (!closing_) {
                closing_ = true;
                QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
            }
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (OnStopButton(watched, event)) {
            if (type == QEvent::MouseButtonPress)
                stop_();
            event->accept();
            return true;  // a stopping click does not also start a sound
        }
        break;
    default:
        break;
    }

    // Shortcuts are looked up when the key arrives; a held key goes on as
    // plain typing, so its shortcut is not looked up now. Pointer moves are
    // stale by the time the sound ends, and a long sound would pile them up.
    const bool stale = type == QEvent::ShortcutOverride || type == QEvent::MouseMove ||
                       type == QEvent::TabletMove || type == QEvent::TouchUpdate;
    if (!stale)
        Hold(watched, *event);
    event->accept();
    return true;
}

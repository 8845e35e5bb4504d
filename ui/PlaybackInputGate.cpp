#include "ui/PlaybackInputGate.h"

#include <QAbstractButton>
#include <QApplication>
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

bool IsQuitKey(const QKeyEvent& event)
{
    return event.keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Q);
}

// Space and Enter press the button that has the focus.
bool IsButtonPressKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

}  // namespace

TPlaybackInputGate::TPlaybackInputGate(QWidget& window, QAbstractButton& stopButton, std::function<void()> stop)
    : window_(window), stopButton_(stopButton), stopKey_(stopButton.shortcut()), stop_(std::move(stop))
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

// Esc, or what presses the stop button from the keyboard: its access key as
// it was when the sound started (Alt+P for "&Play"), or Space or Enter while
// it has the focus.
bool TPlaybackInputGate::IsStopKey(const QKeyEvent& event) const
{
    if (event.key() == Qt::Key_Escape)
        return true;
    if (!stopKey_.isEmpty() && event.keyCombination() == stopKey_[0])
        return true;
    return IsButtonPressKey(event) && QApplication::focusWidget() == &stopButton_;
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
        if (IsStopKey(static_cast<const QKeyEvent&>(*event))) {
            if (type != QEvent::KeyRelease)
                stop_();
            event->accept();
            return true;  // a stopping key does not also start a sound
        }
        if (IsQuitKey(static_cast<const QKeyEvent&>(*event))) {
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

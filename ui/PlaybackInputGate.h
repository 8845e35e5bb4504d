#pragma once
// While a sound plays, the window takes no commands: the user's input is held
// back and handed on once the sound has ended. What stops a sound gets through
// at once: Esc, the stop button (clicked, or pressed from the keyboard),
// closing the window (the stop comes first, then the window closes) and
// Ctrl+Q (which also closes the window).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QWidget;

class TPlaybackInputGate : public QObject {
public:
    // Holds input back from now on, application-wide; `stop` is called for
    // every stopping gesture.
    TPlaybackInputGate(QWidget& window, QAbstractButton& stopButton, std::function<void()> stop);
    // Lets input through again, starting with what was held back.
    ~TPlaybackInputGate() override;
    TPlaybackInputGate(const TPlaybackInputGate&) = delete;
    TPlaybackInputGate& operator=(const TPlaybackInputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsWindow(QObject* object) const;
    bool OnStopButton(QObject* watched, QEvent* event) const;
    bool IsStopKey(const QKeyEvent& event) const;
    void Hold(QObject* watched, const QEvent& event);

    QWidget& window_;
    QAbstractButton& stopButton_;
    const QKeySequence stopKey_;
    std::function<void()> stop_;
    bool closing_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

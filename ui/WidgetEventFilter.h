#pragma once
// One widget's events offered to a function before the widget takes them:
// each widget the window watches gets a filter of its own, so that no
// function has to tell several widgets' events apart. Whoever holds the
// filter holds what the function uses; the filter goes with it.

#include <functional>

#include <QObject>

class QEvent;

class TWidgetEventFilter : public QObject {
public:
    // `take` returns true for an event it used up, which the widget then never sees.
    TWidgetEventFilter(QObject& watched, std::function<bool(QEvent* event)> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QEvent* event)> take_;
};

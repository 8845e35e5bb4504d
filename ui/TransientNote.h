#pragma once
// A few words on what a command did (or could not do), shown for a while over
// the lower edge of another widget (the list) and then gone: it takes no room
// of its own, so the window's layout stays as designed. A click hides it.

#include <QLabel>

class QTimer;

class TTransientNote : public QLabel {
    Q_OBJECT
public:
    // Shown over the lower edge of `area`, a child of `over`.
    TTransientNote(QWidget& over, QWidget& area);

    void Show(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Place();

    QWidget& area_;
    QTimer* const hideTimer_;
};

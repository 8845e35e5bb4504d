#pragma once
// A progress dialog for a command that may take a while. It is made when the
// file work starts (not while the command's own dialogs are open) and shows
// only when the work goes on for more than about half a second; meanwhile
// the window paints but takes no input, and once shown the dialog is modal
// over it, so no other command can start. Cancel makes the command's next
// progress report throw TOperationCancelled.

#include <memory>

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "operations/Progress.h"

class TCommandProgress {
public:
    TCommandProgress(QWidget& window, QString label);
    ~TCommandProgress();
    TCommandProgress(const TCommandProgress&) = delete;
    TCommandProgress& operator=(const TCommandProgress&) = delete;

    TOperationProgress Callback();

private:
    void Report(int64_t done, int64_t total);

    QWidget& window_;
    const QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceEvents_;
};

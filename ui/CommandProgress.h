#pragma once
// A progress dialog for a command that may take a while: it appears only
// when the work goes on for more than about half a second, lets the window
// paint meanwhile, and its Cancel makes the command's next progress report
// throw TOperationCancelled. Modal over its window, so no other command
// can start meanwhile.

#include <QElapsedTimer>
#include <QProgressDialog>

#include "operations/Progress.h"

class TCommandProgress {
public:
    TCommandProgress(QWidget& window, const QString& label);

    TOperationProgress Callback();
    QProgressDialog& Dialog() { return dialog_; }

private:
    void Report(int64_t done, int64_t total);

    QProgressDialog dialog_;
    QElapsedTimer sinceEvents_;
};

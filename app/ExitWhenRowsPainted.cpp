#include "app/ExitWhenRowsPainted.h"

#include <chrono>
#include <cstdio>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <QTimer>

#include "ui/derizadidi.h"

void ExitWhenRowsPaintedIfAsked(TMainForm& form)
{
    if (qEnvironmentVariableIsSet("VEVAVODADUDIVA_EXIT_WHEN_PAINTED"))
        new TRowsPaintedExit(form);
}

TRowsPaintedExit::TRowsPaintedExit(TMainForm& form) : QObject(&form), form_(form)
{
    form_.SampleList->viewport()->installEventFilter(this);
}

bool TRowsPaintedExit::eventFilter(QObject* watched, QEvent* event)
{
    // The paint itself runs after this filter; the report waits for the
    // event loop's next turn, by which time the painted window was flushed
    // to the screen.
    if (event->type() == QEvent::Paint && !reported_ && form_.SampleList->model()->rowCount() > 0) {
        reported_ = true;
        QTimer::singleShot(0, this, [this] { ReportAndQuit(); });
    }
    return QObject::eventFilter(watched, event);
}

void TRowsPaintedExit::ReportAndQuit()
{
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    std::printf("rows painted: rows=%d epoch_us=%lld\n", form_.SampleList->model()->rowCount(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(since1970).count()));
    std::fflush(stdout);
    QApplication::quit();
}

#include "ui/CommandProgress.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>

#include "operations/OperationCancelled.h"

namespace {

constexpr int kShownAfterMs = 500;
constexpr int kSteps = 1000;
constexpr int kEventsEveryMs = 50;

}  // namespace

TCommandProgress::TCommandProgress(QWidget& window, QString label) : window_(window), label_(std::move(label))
{
}

TCommandProgress::~TCommandProgress() = default;

TOperationProgress TCommandProgress::Callback()
{
    return [this](int64_t done, int64_t total) { Report(done, total); };
}

void TCommandProgress::Report(int64_t done, int64_t total)
{
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(label_, QCoreApplication::translate("TCommandProgress", "Cancel"),
                                                    0, kSteps, &window_);
        dialog_->setObjectName(QStringLiteral("CommandProgress"));
        dialog_->setWindowTitle(window_.windowTitle());
        dialog_->setAccessibleName(label_);
        // Shown here, not by its own timer: until it is shown and modal, the
        // window must take no input, as it takes none during a short command.
        dialog_->setMinimumDuration(std::numeric_limits<int>::max());
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        sinceStart_.start();
    }
    if (!dialog_->isVisible() && sinceStart_.elapsed() >= kShownAfterMs) {
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->show();
    }
    // Painting (and, once the dialog shows, its Cancel) is taken now and then, not on every block.
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMs) {
        sinceEvents_.start();
        QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }
    if (dialog_->wasCanceled())
        throw TOperationCancelled();
    if (total > 0)
        dialog_->setValue(static_cast<int>(std::min<int64_t>(done, total) * kSteps / total));
}

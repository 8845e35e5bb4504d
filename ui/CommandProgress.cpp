#include "ui/CommandProgress.h"

#include <algorithm>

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
        dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, kSteps, &window_);
        dialog_->setObjectName(QStringLiteral("CommandProgress"));
        dialog_->setWindowTitle(window_.windowTitle());
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(kShownAfterMs);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    // Input and painting are taken now and then, not on every block.
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMs) {
        sinceEvents_.start();
        QCoreApplication::processEvents();
    }
    if (dialog_->wasCanceled())
        throw TOperationCancelled();
    if (total > 0)
        dialog_->setValue(static_cast<int>(std::min<int64_t>(done, total) * kSteps / total));
}

#include "ui/CommandRunner.h"

#include <string>
#include <utility>

#include <QStringList>
#include <QWidget>

#include "bank/BankError.h"
#include "operations/Editor.h"
#include "operations/OperationCancelled.h"
#include "operations/SoundOutputError.h"
#include "operations/SoundPlayer.h"
#include "system/NativeFiles.h"
#include "ui/ApplicationTitle.h"
#include "ui/CommandProgress.h"
#include "ui/ErrorBox.h"
#include "ui/FailureWording.h"
#include "ui/OnScopeExit.h"

TCommandRunner::TCommandRunner(QWidget& window, TEditor& editor, ISoundPlayer& player, IErrorBox& errorBox,
                               std::function<void()> finished)
    : window_(window),
      editor_(editor),
      player_(player),
      errorBox_(errorBox),
      finished_(std::move(finished))
{
}

void TCommandRunner::Run(const std::function<void()>& command, const std::function<QString()>& whatWasDone)
{
    {
        // Lowered on every way out: a count left raised would hold back every
        // reload and refuse every drop until the window is closed.
        ++running_;
        const TOnScopeExit lower([this] { --running_; });
        try {
            // Whatever the command is, it does not wait for a sound to end.
            player_.Stop();
            command();
        } catch (...) {
            ShowFailure(std::current_exception(), whatWasDone ? whatWasDone() : QString());
        }
    }
    finished_();
}

void TCommandRunner::RunLong(const QString& label, const std::function<void()>& command,
                             const std::function<QString()>& whatWasDone)
{
    TCommandProgress progress(window_, label);
    editor_.SetProgress(progress.Callback());
    // The editor must not keep calling a progress dialog that is gone.
    const TOnScopeExit forget([this] { editor_.SetProgress({}); });
    Run(command, whatWasDone);
}

void TCommandRunner::ShowFailure(const std::exception_ptr& thrown, const QString& whatWasDone)
{
    const auto below = [&](const std::string& path) {
        QStringList lines;
        if (!path.empty())
            lines << QString::fromStdString(path);
        if (!whatWasDone.isEmpty())
            lines << whatWasDone;
        return lines.join(QLatin1Char('\n'));
    };
    try {
        std::rethrow_exception(thrown);
    } catch (const TOperationCancelled&) {
        // Asked for: nothing to report.
    } catch (const TSoundOutputError&) {
        if (!soundFailureShown_) {
            soundFailureShown_ = true;
            errorBox_.ShowError(ApplicationTitle(), CurrentFailureText(), {});
        }
    } catch (const std::exception& failure) {
        // The fixed texts, in the user's language where the window knows them
        // (FailureWording.h); below them the file, and the system's own
        // reason where the system refused.
        std::string path = FailurePath(failure);
        const auto* refused = dynamic_cast<const TIoError*>(&failure);
        if (refused && refused->SystemError() != 0 && !path.empty())
            path += ": " + Native::ErrorText(refused->SystemError());
        errorBox_.ShowError(ApplicationTitle(), CurrentFailureText(), below(path));
    } catch (...) {
        errorBox_.ShowError(ApplicationTitle(), CurrentFailureText(), below({}));
    }
}

TCommandState TCommandRunner::State() const
{
    return editor_.CommandState(Busy());
}

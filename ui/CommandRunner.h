#pragma once
// The one way the window runs a command: the sound stopped first (no command
// waits for a sound to end), whatever the command raises caught and shown in
// an error box with its file below it (a missing sound output only once),
// and the window told when it is over, to follow the bank and to enable what
// can act now. It also says what each command may do now (CommandState.h).

#include <exception>
#include <functional>

#include <QString>

#include "operations/CommandState.h"

class IErrorBox;
class ISoundPlayer;
class QWidget;
class TEditor;

class TCommandRunner {
public:
    // `finished` is called after every command, a command run inside another one too.
    TCommandRunner(QWidget& window, TEditor& editor, ISoundPlayer& player, IErrorBox& errorBox,
                   std::function<void()> finished);

    // `whatWasDone`, when given, says below a failure what the command had done before it failed.
    void Run(const std::function<void()>& command, const std::function<QString()>& whatWasDone = {});
    // A command that may take a while, behind a progress dialog with Cancel labelled `label`.
    void RunLong(const QString& label, const std::function<void()>& command,
                 const std::function<QString()>& whatWasDone = {});
    // A failure shown as a command's (one the sound raised on its own, later on).
    void ShowFailure(const std::exception_ptr& thrown, const QString& whatWasDone = {});

    // A command runs now (a progress dialog or a sound lets events through meanwhile).
    bool Busy() const { return running_ > 0; }
    // What each command may do now: the editor's state, and whether a command runs.
    TCommandState State() const;

private:
    QWidget& window_;
    TEditor& editor_;
    ISoundPlayer& player_;
    IErrorBox& errorBox_;
    const std::function<void()> finished_;
    int running_ = 0;  // commands running, one inside another
    bool soundFailureShown_ = false;  // a missing sound output is told once, not on every row auto play meets
};

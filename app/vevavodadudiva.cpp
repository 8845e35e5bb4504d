// Talvo Sound Editor: one window over a sound bank, given on the command
// line or chosen with Load.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "app/ExitWhenRowsPainted.h"
#include "app/StartArguments.h"
#include "bank/GivenBankFile.h"
#include "platform/SystemSoundOutput.h"
#include "ui/ErrorBox.h"
#include "ui/QtFileDialogs.h"
#include "ui/Translations.h"
#include "ui/derizadidi.h"

int main(int argc, char** argv)
{
    // --help and --version answer before the window system starts, so they need no display.
    const TStartArguments asked = ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (asked.Action == TStartArguments::TAction::Help) {
        std::fputs(StartHelpText().c_str(), stdout);
        return 0;
    }
    if (asked.Action == TStartArguments::TAction::Version) {
        std::printf("vevavodadudiva %s\n", SOUNDBANK_VERSION);
        return 0;
    }

    QApplication application(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) out of argv by now.
    const TStartArguments start = ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (start.Action != TStartArguments::TAction::Run) {
        std::fprintf(stderr, "vevavodadudiva: %s\n%s", start.Error.c_str(), StartHelpText().c_str());
        return 2;
    }
    // The user's language, where the window speaks it; English otherwise.
    InstallTranslations();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/talvo-sound-editor.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.talvo.SoundEditor"));

    TQtFileDialogs dialogs;
    // PulseAudio on Linux, waveOut on Windows.
    const std::unique_ptr<ISoundOutput> sound = MakeSystemSoundOutput();
    TMessageErrorBox errorBox;
    TMainForm MainForm(dialogs, *sound, errorBox);
    dialogs.FollowBank([&MainForm] { return MainForm.BankPath(); });
    ExitWhenRowsPaintedIfAsked(MainForm);
    MainForm.show();
    // A file manager hands over whichever file of the bank was opened.
    if (!start.Bank.empty())
        MainForm.OpenBank(
            QFileInfo(QString::fromLocal8Bit(DataPathOfGivenFile(start.Bank).c_str())).absoluteFilePath());
    return application.exec();
}

// Talvo Sound Editor: one window over a sound bank. No arguments, no settings.

#include <QApplication>
#include <QIcon>

#include "ErrorBox.h"
#include "PulseSoundOutput.h"
#include "QtFileDialogs.h"
#include "derizadidi.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/talvo-sound-editor.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("talvo-sound-editor"));

    TQtFileDialogs dialogs;
    TPulseSoundOutput sound;
    TMessageErrorBox errorBox;
    TMainForm MainForm(dialogs, sound, errorBox);
    MainForm.show();
    return application.exec();
}

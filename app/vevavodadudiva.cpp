// Talvo Sound Editor: one window over a sound bank. No arguments, no settings.

#include <QApplication>
#include <QIcon>

#include "ui/ErrorBox.h"
#include "platform/PulseSoundOutput.h"
#include "ui/QtFileDialogs.h"
#include "ui/derizadidi.h"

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

// show_main_window BANK.raw [ROW [menu]]: the program's window with BANK.raw
// already loaded and row ROW (from 0) selected, and with "menu" the list's
// context menu open on that row, for pictures of the window. Everything
// then behaves as in the program itself.

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include "ui/ErrorBox.h"
#include "platform/PulseSoundOutput.h"
#include "ui/QtFileDialogs.h"
#include "ui/derizadidi.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 4 || (arguments.size() == 4 && arguments[3] != "menu")) {
        QTextStream(stderr) << "usage: show_main_window BANK.raw [ROW [menu]]\n";
        return 2;
    }

    TQtFileDialogs dialogs;
    TPulseSoundOutput sound;
    TMessageErrorBox errorBox;
    TMainForm mainForm(dialogs, sound, errorBox);
    dialogs.FollowBank([&mainForm] { return mainForm.BankPath(); });
    mainForm.show();
    mainForm.OpenBank(arguments[1]);
    if (arguments.size() >= 3) {
        const int row = arguments[2].toInt();
        mainForm.ListView1->selectRow(row);
        if (arguments.size() == 4)
            QTimer::singleShot(300, &mainForm, [&mainForm, row] {
                QTableView* list = mainForm.ListView1;
                const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
                emit list->customContextMenuRequested(at);
            });
    }
    return application.exec();
}

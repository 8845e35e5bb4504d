// show_main_window BANK.raw [ROW [menu | WIDTHxHEIGHT [PLAY_AFTER_MS]]]: the
// program's window with BANK.raw already loaded and row ROW (from 0)
// selected, for pictures of the window. With "menu" the list's context menu
// opens on that row; with a size the window has that size, and from
// PLAY_AFTER_MS on the row plays. Everything then behaves as in the program
// itself.

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include "platform/PulseSoundOutput.h"
#include "ui/ErrorBox.h"
#include "ui/MainForm.h"
#include "ui/QtFileDialogs.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool menu = arguments.size() == 4 && arguments[3] == "menu";
    const QStringList size = arguments.size() >= 4 && !menu ? arguments[3].split(QLatin1Char('x')) : QStringList();
    if (arguments.size() < 2 || arguments.size() > 5 || (arguments.size() >= 4 && !menu && size.size() != 2)) {
        QTextStream(stderr) << "usage: show_main_window BANK.raw [ROW [menu | WIDTHxHEIGHT [PLAY_AFTER_MS]]]\n";
        return 2;
    }

    TQtFileDialogs dialogs;
    TPulseSoundOutput sound;
    TMessageErrorBox errorBox;
    TMainForm mainForm(dialogs, sound, errorBox);
    dialogs.FollowBank([&mainForm] { return mainForm.BankPath(); });
    if (!size.isEmpty())
        mainForm.resize(size[0].toInt(), size[1].toInt());
    mainForm.show();
    mainForm.OpenBank(arguments[1]);
    if (arguments.size() >= 3) {
        const int row = arguments[2].toInt();
        mainForm.SampleList->selectRow(row);
        if (menu)
            QTimer::singleShot(300, &mainForm, [&mainForm, row] {
                QTableView* list = mainForm.SampleList;
                const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
                emit list->customContextMenuRequested(at);
            });
    }
    if (arguments.size() == 5)
        QTimer::singleShot(arguments[4].toInt(), &mainForm, [&mainForm] { mainForm.PlayClicked(); });
    return application.exec();
}

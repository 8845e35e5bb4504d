// show_main_window BANK.raw [ROW [menu | edit | drag | WIDTHxHEIGHT
// [PLAY_AFTER_MS]]]: the program's window with BANK.raw already loaded and row
// ROW (from 0) selected, for pictures of the window. With "menu" the list's
// context menu opens on that row; with "edit" its Loop End cell is being
// edited; with "drag" the row is being dragged past the next one (the drop line
// showing where it will go); with a size the window has that size, and from
// PLAY_AFTER_MS on the row plays. Everything then behaves as in the program
// itself.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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
    const QString scene = arguments.size() == 4 ? arguments[3] : QString();
    const bool staged = scene == "menu" || scene == "edit" || scene == "drag";
    const QStringList size = arguments.size() >= 4 && !staged ? arguments[3].split(QLatin1Char('x')) : QStringList();
    if (arguments.size() < 2 || arguments.size() > 5 || (arguments.size() >= 4 && !staged && size.size() != 2)) {
        QTextStream(stderr) << "usage: show_main_window BANK.raw [ROW [menu | edit | drag | WIDTHxHEIGHT "
                               "[PLAY_AFTER_MS]]]\n";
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
        QTableView* list = mainForm.SampleList;
        if (scene == "menu")
            QTimer::singleShot(300, &mainForm, [list, row] {
                const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
                emit list->customContextMenuRequested(at);
            });
        if (scene == "edit")
            QTimer::singleShot(300, &mainForm, [list, row] {
                const QModelIndex loopEnd = list->model()->index(row, 5);
                list->setCurrentIndex(loopEnd);
                list->edit(loopEnd);
                if (auto* editor = list->findChild<QLineEdit*>()) {
                    editor->setText(QStringLiteral("4410"));
                    editor->deselect();
                }
            });
        if (scene == "drag")
            // What the platform's drag loop sends while the row is carried
            // over the lower part of the row below it.
            QTimer::singleShot(300, &mainForm, [&mainForm, list, row] {
                static std::unique_ptr<QMimeData> dragged;
                dragged.reset(mainForm.RowDragData(row));
                if (!dragged)
                    return;
                const int over = std::min(row + 1, list->model()->rowCount() - 1);
                const QPoint at(list->viewport()->width() / 3,
                                list->rowViewportPosition(over) + list->rowHeight(over) * 3 / 4);
                QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(list->viewport(), &enter);
            });
    }
    if (arguments.size() == 5)
        QTimer::singleShot(arguments[4].toInt(), &mainForm, [&mainForm] { mainForm.PlayClicked(); });
    return application.exec();
}

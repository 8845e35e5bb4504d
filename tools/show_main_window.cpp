// show_main_window BANK.raw [ROW [MODE]]: the program's window with BANK.raw
// already loaded and row ROW (from 0) selected, for pictures of the window.
// MODE is one of
//   menu                        the list's context menu opens on that row;
//   edit                        its Loop End cell is being edited;
//   drag                        the row is being dragged past the next one
//                               (the drop line showing where it will go);
//   help                        the keyboard shortcuts open (F1);
//   max                         the window fills the screen, as maximised;
//   replace-from DIR            Replace from folder starts on DIR at once;
//   WIDTHxHEIGHT [PLAY_AFTER_MS] the window has that size, and from
//                               PLAY_AFTER_MS on the row plays.
// Everything then behaves as in the program itself.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include "platform/PulseSoundOutput.h"
#include "ui/ErrorBox.h"
#include "ui/QtFileDialogs.h"
#include "ui/Translations.h"
#include "ui/derizadidi.h"

namespace {

// The real dialogs, except that a folder asked for is the one given.
class TGivenFolder : public TQtFileDialogs {
public:
    std::optional<std::string> Folder;
    std::optional<std::string> ChooseFolder(TFolderQuestion question) override
    {
        return Folder ? Folder : TQtFileDialogs::ChooseFolder(question);
    }
};

int Usage()
{
    QTextStream(stderr) << "usage: show_main_window BANK.raw [ROW [menu | edit | drag | help | max | replace-from DIR | "
                           "WIDTHxHEIGHT [PLAY_AFTER_MS]]]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 5)
        return Usage();
    const QString mode = arguments.size() >= 4 ? arguments[3] : QString();
    const QStringList size = mode.contains(QLatin1Char('x')) ? mode.split(QLatin1Char('x')) : QStringList();
    const bool known = mode.isEmpty() || mode == "menu" || mode == "edit" || mode == "drag" || mode == "help" ||
        mode == "max" ||
        (mode == "replace-from" && arguments.size() == 5) || size.size() == 2;
    if (!known)
        return Usage();

    InstallTranslations();  // as the program does: LANG=de_DE.UTF-8 shows the German window
    TGivenFolder dialogs;
    TPulseSoundOutput sound;
    TMessageErrorBox errorBox;
    TMainForm mainForm(dialogs, sound, errorBox);
    dialogs.FollowBank([&mainForm] { return mainForm.BankPath(); });
    if (size.size() == 2)
        mainForm.resize(size[0].toInt(), size[1].toInt());
    if (mode == "max")
        mainForm.setGeometry(mainForm.screen()->availableGeometry());
    mainForm.show();
    mainForm.OpenBank(arguments[1]);
    if (arguments.size() >= 3) {
        const int row = arguments[2].toInt();
        mainForm.SampleList->selectRow(row);
        if (mode == "menu")
            QTimer::singleShot(300, &mainForm, [&mainForm, row] {
                QTableView* list = mainForm.SampleList;
                const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
                emit list->customContextMenuRequested(at);
            });
        QTableView* list = mainForm.SampleList;
        if (mode == "edit")
            QTimer::singleShot(300, &mainForm, [list, row] {
                const QModelIndex loopEnd = list->model()->index(row, 5);
                list->setCurrentIndex(loopEnd);
                list->edit(loopEnd);
                if (auto* editor = list->findChild<QLineEdit*>()) {
                    editor->setText(QStringLiteral("4410"));
                    editor->deselect();
                }
            });
        if (mode == "drag")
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
    if (mode == "help")
        QTimer::singleShot(300, &mainForm, [&mainForm] { mainForm.ShortcutsAction()->trigger(); });
    if (mode == "replace-from") {
        dialogs.Folder = arguments[4].toStdString();
        QTimer::singleShot(300, &mainForm, [&mainForm] { mainForm.ReplaceFromFolderAction()->trigger(); });
    }
    if (size.size() == 2 && arguments.size() == 5)
        QTimer::singleShot(arguments[4].toInt(), &mainForm, [&mainForm] { mainForm.PlayClicked(); });
    return application.exec();
}

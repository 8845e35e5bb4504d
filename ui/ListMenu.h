#pragma once
// The list's context menu and its actions: the row's commands, Add sound
// (which needs no row), Insert, Delete, Move up and Move down, the whole-bank
// ones (Extract all to folder, Replace from folder), New and Load with the
// banks opened lately, Undo and Redo named after their steps, and the help.
// Every command has a key, the desktop's own where it has one, shown beside
// it: the row's edits while the list has the focus, the others anywhere in
// the window. Each entry, and so its key, is enabled as the command state
// says (CommandState.h). Its texts are the window's (TMainForm's in the catalogues).

#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QString>

#include "operations/CommandState.h"

class IErrorBox;
class QAction;
class QMenu;
class QPoint;
class QTableView;
class QWidget;
class TCommandRunner;
class TEditor;
class THelpDialog;
class TRecentBanksMenu;

class TListMenu {
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
public:
    // What its entries ask of the window: the buttons' own commands, a step
    // of Undo or Redo, a recent bank opened, a note shown, rows added at the
    // end brought into view.
    struct TWindowCommands {
        std::function<void()> Play;
        std::function<void()> Extract;
        std::function<void()> Replace;
        std::function<void()> New;
        std::function<void()> Load;
        std::function<void(bool undo)> TakeHistoryStep;
        std::function<void(const QString& dataPath)> OpenBank;
        std::function<void(const QString& note)> Note;
        std::function<void(int rowsBefore)> RowsAdded;
    };
    // Its entries, in the menu's order.
    struct TActions {
        QAction* Play = nullptr;
        QAction* Extract = nullptr;
        QAction* Replace = nullptr;
        QAction* AddSound = nullptr;  // Ctrl+Shift+A
        QAction* Insert = nullptr;  // Insert
        QAction* Delete = nullptr;  // Delete
        QAction* MoveUp = nullptr;  // Ctrl+Up
        QAction* MoveDown = nullptr;  // Ctrl+Down
        QAction* ExtractAll = nullptr;  // Ctrl+Shift+E
        QAction* ReplaceFromFolder = nullptr;  // Ctrl+Shift+R
        QAction* New = nullptr;  // Ctrl+N
        QAction* Load = nullptr;  // Ctrl+O
        QAction* Undo = nullptr;  // Ctrl+Z
        QAction* Redo = nullptr;  // Ctrl+Shift+Z, Ctrl+Y
        QAction* Shortcuts = nullptr;  // F1
        QAction* About = nullptr;  // Ctrl+Shift+F1
    };

    // Opened on `list` (right click, the menu key); its keys work in `window`.
    TListMenu(QWidget& window, QTableView& list, TEditor& editor, TCommandRunner& runner, IErrorBox& errorBox,
              TWindowCommands commands);
    ~TListMenu();
    TListMenu(const TListMenu&) = delete;
    TListMenu& operator=(const TListMenu&) = delete;

    QMenu* Menu() const { return menu_; }
    const TActions& Actions() const { return actions_; }
    // The banks opened lately; `dataPath` just loaded or made goes first.
    QMenu* RecentBanksMenu() const;
    void RememberBank(const std::string& dataPath);
    // Each entry enabled as `state` says (also whenever the menu opens);
    // Undo and Redo named after the steps they would take.
    void Show(const TCommandState& state);

private:
    void AddRowCommands();
    void AddBankEdits();
    void AddWholeBankCommands();
    void AddBankChoice();
    void AddHistory();
    void AddHelp();
    void Popup(const QPoint& position);

    QWidget& window_;
    QTableView& list_;
    TEditor& editor_;
    TCommandRunner& runner_;
    IErrorBox& errorBox_;
    const TWindowCommands commands_;
    QMenu* const menu_;  // the window's child
    TActions actions_;
    std::unique_ptr<TRecentBanksMenu> recentBanks_;
    THelpDialog* help_ = nullptr;  // made when first asked for
};

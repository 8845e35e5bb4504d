#include "ui/ListMenu.h"

#include <optional>
#include <utility>

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "operations/Editor.h"
#include "ui/CommandRunner.h"
#include "ui/HelpDialog.h"
#include "ui/OutcomeNotes.h"
#include "ui/RecentBanksMenu.h"
#include "ui/UndoStepWording.h"

TListMenu::TListMenu(QWidget& window, QTableView& list, TEditor& editor, TCommandRunner& runner, IErrorBox& errorBox,
                     TWindowCommands commands)
    : window_(window),
      list_(list),
      editor_(editor),
      runner_(runner),
      errorBox_(errorBox),
      commands_(std::move(commands)),
      menu_(new QMenu(&window))
{
    menu_->setObjectName(QStringLiteral("ListMenu"));
    menu_->setAccessibleName(tr("The list's menu"));
    menu_->setAccessibleDescription(tr("The row's commands, those on the whole bank, Undo, Redo and the help"));
    AddRowCommands();
    AddBankEdits();
    menu_->addSeparator();
    AddWholeBankCommands();
    menu_->addSeparator();
    AddBankChoice();
    menu_->addSeparator();
    AddHistory();
    menu_->addSeparator();
    AddHelp();
    // The keys work anywhere in the window, the menu open or not.
    for (QAction* action : {actions_.AddSound, actions_.ExtractAll, actions_.ReplaceFromFolder, actions_.New,
                            actions_.Load, actions_.Undo, actions_.Redo, actions_.Shortcuts, actions_.About}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(action);
    }
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&list_, &QWidget::customContextMenuRequested, menu_,
                     [this](const QPoint& position) { Popup(position); });
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { Show(runner_.State()); });
}

TListMenu::~TListMenu()
{
    // Its actions go with it, and with them the window's keys for them.
    delete menu_;
}

void TListMenu::AddRowCommands()
{
    actions_.Play = menu_->addAction(tr("Play"), menu_, commands_.Play);
    actions_.Extract = menu_->addAction(tr("Extract..."), menu_, commands_.Extract);
    actions_.Replace = menu_->addAction(tr("Replace..."), menu_, commands_.Replace);
    actions_.AddSound = menu_->addAction(tr("Add sound..."), menu_, [this] {
        const int rowsBefore = runner_.State().Rows;
        runner_.RunLong(tr("Adding..."), [this] { editor_.AddSound(); });
        commands_.RowsAdded(rowsBefore);
    });
    actions_.AddSound->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

void TListMenu::AddBankEdits()
{
    actions_.Insert = menu_->addAction(tr("Insert sound before..."), menu_, [this] {
        runner_.RunLong(tr("Inserting..."), [this] { editor_.InsertBeforeSelected(); });
    });
    actions_.Delete = menu_->addAction(
        tr("Delete"), menu_, [this] { runner_.RunLong(tr("Deleting..."), [this] { editor_.DeleteSelected(); }); });
    actions_.MoveUp = menu_->addAction(
        tr("Move up"), menu_, [this] { runner_.RunLong(tr("Moving..."), [this] { editor_.MoveSelected(-1); }); });
    actions_.MoveDown = menu_->addAction(
        tr("Move down"), menu_, [this] { runner_.RunLong(tr("Moving..."), [this] { editor_.MoveSelected(+1); }); });
    actions_.Insert->setShortcut(QKeySequence(Qt::Key_Insert));
    actions_.Delete->setShortcut(QKeySequence(Qt::Key_Delete));
    actions_.MoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    actions_.MoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The keys work while the list has the focus, and not inside a cell being edited.
    for (QAction* action : {actions_.Insert, actions_.Delete, actions_.MoveUp, actions_.MoveDown}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        list_.addAction(action);
    }
}

void TListMenu::AddWholeBankCommands()
{
    actions_.ExtractAll = menu_->addAction(tr("Extract all to folder..."), menu_, [this] {
        std::optional<TFolderOutcome> done;
        runner_.RunLong(tr("Extracting every sample..."), [&] { done = editor_.ExtractAll(); });
        if (done)
            commands_.Note(ExtractAllNote(*done));
    });
    actions_.ReplaceFromFolder = menu_->addAction(tr("Replace from folder..."), menu_, [this] {
        std::optional<TFolderOutcome> done;
        runner_.RunLong(tr("Replacing samples..."), [&] { done = editor_.ReplaceFromFolder(); });
        if (done)
            commands_.Note(ReplaceFromFolderNote(*done));
    });
    actions_.ExtractAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    actions_.ReplaceFromFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
}

// The buttons' commands, with the desktop's keys for them, and the banks opened lately.
void TListMenu::AddBankChoice()
{
    actions_.New = menu_->addAction(tr("New bank..."), menu_, commands_.New);
    actions_.New->setShortcut(QKeySequence::New);
    actions_.Load = menu_->addAction(tr("Load bank..."), menu_, commands_.Load);
    actions_.Load->setShortcut(QKeySequence::Open);
    recentBanks_ = std::make_unique<TRecentBanksMenu>(*menu_, errorBox_, commands_.OpenBank);
}

void TListMenu::AddHistory()
{
    actions_.Undo = menu_->addAction(QString(), menu_, [this] { commands_.TakeHistoryStep(true); });
    actions_.Undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actions_.Redo = menu_->addAction(QString(), menu_, [this] { commands_.TakeHistoryStep(false); });
    actions_.Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

void TListMenu::AddHelp()
{
    const auto show = [this](THelpDialog::TPage page) {
        if (!help_)
            help_ = new THelpDialog(&window_);
        help_->ShowPage(page);
    };
    actions_.Shortcuts = menu_->addAction(tr("Keyboard shortcuts"), menu_,
                                          [show] { show(THelpDialog::TPage::Shortcuts); });
    actions_.Shortcuts->setShortcut(QKeySequence(Qt::Key_F1));
    actions_.About = menu_->addAction(tr("About"), menu_, [show] { show(THelpDialog::TPage::About); });
    // The desktop has no key for About: one beside F1's.
    actions_.About->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
}

QMenu* TListMenu::RecentBanksMenu() const
{
    return recentBanks_->Menu();
}

void TListMenu::RememberBank(const std::string& dataPath)
{
    recentBanks_->Remember(dataPath);
}

void TListMenu::Show(const TCommandState& state)
{
    // Only what can act is enabled, so that a key that cannot act does
    // nothing: the row's commands for a selected row (the one the menu was
    // opened on), Add sound for any bank.
    const std::pair<QAction*, bool> enabled[] = {
        {actions_.Play, state.RowCommands()},
        {actions_.Extract, state.RowCommands()},
        {actions_.Replace, state.RowCommands()},
        {actions_.AddSound, state.AddSound()},
        {actions_.Insert, state.EditRow()},
        {actions_.Delete, state.EditRow()},
        {actions_.MoveUp, state.MoveUp()},
        {actions_.MoveDown, state.MoveDown()},
        {actions_.ExtractAll, state.WholeBank()},
        {actions_.ReplaceFromFolder, state.WholeBank()},
        {actions_.New, state.ChooseBank()},
        {actions_.Load, state.ChooseBank()},
        {actions_.Undo, state.Undo()},
        {actions_.Redo, state.Redo()},
    };
    for (const auto& [action, can] : enabled)
        action->setEnabled(can);
    //: %1 names the step, as "Replace sound 3".
    actions_.Undo->setText(state.UndoStep ? tr("Undo %1").arg(UndoStepText(*state.UndoStep)) : tr("Undo"));
    //: %1 names the step, as "Replace sound 3".
    actions_.Redo->setText(state.RedoStep ? tr("Redo %1").arg(UndoStepText(*state.RedoStep)) : tr("Redo"));
}

void TListMenu::Popup(const QPoint& position)
{
    menu_->popup(list_.viewport()->mapToGlobal(position));
}

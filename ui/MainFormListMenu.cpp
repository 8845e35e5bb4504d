// TMainForm's list menu: the row's commands, Add sound (which needs no row),
// the whole-bank ones, Extract all to folder and Replace from folder, New
// and Load with the banks opened lately, and the help. Every command has a
// key, the desktop's own where it has one, shown beside it.

#include "ui/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "operations/SampleTable.h"
#include "ui/HelpDialog.h"
#include "ui/OutcomeNotes.h"

void TMainForm::SetUpListMenu()
{
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("ListMenu"));
    playAction_ = listMenu_->addAction(tr("Play"), this, [this] { PlayClicked(); });
    extractAction_ = listMenu_->addAction(tr("Extract..."), this, [this] { ExtractClicked(); });
    replaceAction_ = listMenu_->addAction(tr("Replace..."), this, [this] { ReplaceClicked(); });
    addSoundAction_ = listMenu_->addAction(tr("Add sound..."), this, [this] {
        const int rowsBefore = table_.Count();
        runner_.RunLong(tr("Adding..."), [this] { editor_.AddSound(); });
        ScrollToLastRowIfAdded(rowsBefore);
    });
    addSoundAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    AddBankEditActions();
    listMenu_->addSeparator();
    extractAllAction_ = listMenu_->addAction(tr("Extract all to folder..."), this, [this] {
        std::optional<TFolderOutcome> done;
        runner_.RunLong(tr("Extracting every sample..."), [&] { done = editor_.ExtractAll(); });
        if (done)
            emit StatusNote(ExtractAllNote(*done));
    });
    replaceFromFolderAction_ = listMenu_->addAction(tr("Replace from folder..."), this, [this] {
        std::optional<TFolderOutcome> done;
        runner_.RunLong(tr("Replacing samples..."), [&] { done = editor_.ReplaceFromFolder(); });
        if (done)
            emit StatusNote(ReplaceFromFolderNote(*done));
    });
    extractAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    replaceFromFolderAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    listMenu_->addSeparator();
    // The buttons' commands, with the desktop's keys for them.
    newAction_ = listMenu_->addAction(tr("New bank..."), this, [this] { NewClicked(); });
    newAction_->setShortcut(QKeySequence::New);
    loadAction_ = listMenu_->addAction(tr("Load bank..."), this, [this] { LoadClicked(); });
    loadAction_->setShortcut(QKeySequence::Open);
    SetUpRecentBanks();
    // The keys work anywhere in the window, the menu open or not.
    for (QAction* action : {addSoundAction_, extractAllAction_, replaceFromFolderAction_, newAction_, loadAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    SampleList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SampleList, &QWidget::customContextMenuRequested, this, &TMainForm::ShowListMenu);
    connect(listMenu_, &QMenu::aboutToShow, this, &TMainForm::ShowCommandState);
}

void TMainForm::ShowListMenu(const QPoint& position)
{
    // The position is in the viewport's coordinates, below the header; mapping it from the list
    // itself would open the menu too high.
    listMenu_->popup(SampleList->viewport()->mapToGlobal(position));
}

void TMainForm::SetUpHelp()
{
    const auto show = [this](THelpDialog::TPage page) {
        if (!help_)
            help_ = new THelpDialog(this);
        help_->ShowPage(page);
    };
    listMenu_->addSeparator();
    shortcutsAction_ = listMenu_->addAction(tr("Keyboard shortcuts"), this,
                                            [show] { show(THelpDialog::TPage::Shortcuts); });
    shortcutsAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_ = listMenu_->addAction(tr("About"), this, [show] { show(THelpDialog::TPage::About); });
    // The desktop has no key for About: one beside F1's.
    aboutAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    for (QAction* action : {shortcutsAction_, aboutAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

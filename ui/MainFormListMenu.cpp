// TMainForm's list menu: the row's commands, Add sound (which needs no row),
// the whole-bank ones, Extract all to folder and Replace from folder, and the help.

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
        RunLongCommand(tr("Adding..."), [this] { editor_.AddSound(); });
        ScrollToLastRowIfAdded(rowsBefore);
    });
    AddBankEditActions();
    listMenu_->addSeparator();
    extractAllAction_ = listMenu_->addAction(tr("Extract all to folder..."), this, [this] {
        std::optional<TFolderOutcome> done;
        RunLongCommand(tr("Extracting every sample..."), [&] { done = editor_.ExtractAll(); });
        if (done)
            emit StatusNote(ExtractAllNote(*done));
    });
    replaceFromFolderAction_ = listMenu_->addAction(tr("Replace from folder..."), this, [this] {
        std::optional<TFolderOutcome> done;
        RunLongCommand(tr("Replacing samples..."), [&] { done = editor_.ReplaceFromFolder(); });
        if (done)
            emit StatusNote(ReplaceFromFolderNote(*done));
    });
    SampleList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SampleList, &QWidget::customContextMenuRequested, this, &TMainForm::ShowListMenu);
    // Only what can act is enabled: the row's commands for a selected row
    // (the one the menu was opened on), Add sound for any bank.
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        const bool row = table_.SelectedRow().has_value();
        const bool bank = editor_.CanChangeBank();
        playAction_->setEnabled(row && PlayButton->isEnabled());
        extractAction_->setEnabled(row && ExtractButton->isEnabled());
        replaceAction_->setEnabled(row && ReplaceButton->isEnabled());
        addSoundAction_->setEnabled(bank);
        extractAllAction_->setEnabled(bank && table_.Count() > 0);
        replaceFromFolderAction_->setEnabled(bank && table_.Count() > 0);
        UpdateBankEditActions();
    });
}

void TMainForm::ShowListMenu(const QPoint& position)
{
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
    shortcutsAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(shortcutsAction_);
    aboutAction_ = listMenu_->addAction(tr("About"), this, [show] { show(THelpDialog::TPage::About); });
}

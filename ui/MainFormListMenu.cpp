// TMainForm's list menu: the row's commands and the whole-bank ones, Extract
// all to folder and Replace from folder.

#include "ui/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "operations/SampleTable.h"

void TMainForm::SetUpListMenu()
{
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("ListMenu"));
    playAction_ = listMenu_->addAction(QStringLiteral("Play"), this, [this] { PlayClicked(); });
    extractAction_ = listMenu_->addAction(QStringLiteral("Extract..."), this, [this] { ExtractClicked(); });
    replaceAction_ = listMenu_->addAction(QStringLiteral("Replace..."), this, [this] { ReplaceClicked(); });
    AddBankEditActions();
    listMenu_->addSeparator();
    extractAllAction_ = listMenu_->addAction(QStringLiteral("Extract all to folder..."), this, [this] {
        std::optional<std::pair<std::string, int>> done;
        RunLongCommand(QStringLiteral("Extracting every sample..."), [&] { done = editor_.ExtractAll(); });
        if (done)
            emit StatusNote(
                QStringLiteral("%1 samples written to %2").arg(done->second).arg(QString::fromStdString(done->first)));
    });
    replaceFromFolderAction_ = listMenu_->addAction(QStringLiteral("Replace from folder..."), this, [this] {
        std::optional<std::pair<std::string, int>> done;
        RunLongCommand(QStringLiteral("Replacing samples..."), [&] { done = editor_.ReplaceFromFolder(); });
        if (done)
            emit StatusNote(QStringLiteral("%1 samples replaced from %2")
                                .arg(done->second)
                                .arg(QString::fromStdString(done->first)));
    });
    SampleList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SampleList, &QWidget::customContextMenuRequested, this, &TMainForm::ShowListMenu);
    // Enabled as the buttons are, for the row the menu was opened on.
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        const bool row = table_.SelectedRow().has_value();
        const bool bank = editor_.CanChangeBank();
        playAction_->setEnabled(row && PlayButton->isEnabled());
        extractAction_->setEnabled(row && ExtractButton->isEnabled());
        replaceAction_->setEnabled(row && ReplaceButton->isEnabled());
        extractAllAction_->setEnabled(bank && table_.Count() > 0);
        replaceFromFolderAction_->setEnabled(bank && table_.Count() > 0);
        UpdateBankEditActions();
    });
}

void TMainForm::ShowListMenu(const QPoint& position)
{
    listMenu_->popup(SampleList->viewport()->mapToGlobal(position));
}

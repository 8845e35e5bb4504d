// TMainForm's recent banks: the list's menu offers the banks opened lately
// (Load, New, a bank named at start), kept with the window's settings; one
// whose data file is gone is said to be and dropped from them.

#include "ui/MainForm.h"

#include <QFileInfo>
#include <QMenu>

#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/WindowSettings.h"

namespace {

// A path as wide as this at most in the menu; a longer one gives way in its middle.
constexpr int kLongestEntryPixels = 420;

}  // namespace

void TMainForm::SetUpRecentBanks()
{
    recentBanksMenu_ = listMenu_->addMenu(tr("Recent banks"));
    recentBanksMenu_->setObjectName(QStringLiteral("RecentBanksMenu"));
    connect(listMenu_, &QMenu::aboutToShow, this, &TMainForm::ListRecentBanks);
    ListRecentBanks();
}

void TMainForm::ListRecentBanks()
{
    recentBanksMenu_->clear();
    const QStringList banks = RecentBanks();
    for (int k = 0; k < banks.size(); ++k) {
        const QString shown = recentBanksMenu_->fontMetrics().elidedText(banks[k], Qt::ElideMiddle,
                                                                         kLongestEntryPixels);
        // Numbered as access letters; an '&' of the path stays itself.
        QAction* entry = recentBanksMenu_->addAction(
            QStringLiteral("&%1 %2").arg(k + 1).arg(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setToolTip(banks[k]);
        const QString bank = banks[k];
        connect(entry, &QAction::triggered, this, [this, bank] { OpenRecentBank(bank); });
    }
    recentBanksMenu_->menuAction()->setEnabled(!banks.isEmpty());
}

void TMainForm::OpenRecentBank(const QString& dataPath)
{
    // The menu lists them anew when it next opens: this entry is still running.
    if (!QFileInfo(dataPath).isFile()) {
        ForgetRecentBank(dataPath);
        errorBox_.ShowError(ApplicationTitle(), tr("The bank is gone: it has been taken off the recent banks."),
                            dataPath);
        return;
    }
    OpenBank(dataPath);
}

void TMainForm::RememberOpenedBank()
{
    if (!editor_.BankPath().empty())
        RememberRecentBank(QFileInfo(QString::fromStdString(editor_.BankPath())).absoluteFilePath());
}

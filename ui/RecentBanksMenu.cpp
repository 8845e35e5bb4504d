#include "ui/RecentBanksMenu.h"

#include <utility>

#include <QFileInfo>
#include <QMenu>

#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/WindowSettings.h"

namespace {

// A path as wide as this at most in the menu; a longer one gives way in its middle.
constexpr int kLongestEntryPixels = 420;

}  // namespace

TRecentBanksMenu::TRecentBanksMenu(QMenu& menu, IErrorBox& errorBox, std::function<void(const QString& dataPath)> open)
    : errorBox_(errorBox),
      open_(std::move(open)),
      menu_(menu.addMenu(tr("Recent banks")))
{
    menu_->setObjectName(QStringLiteral("RecentBanksMenu"));
    QObject::connect(&menu, &QMenu::aboutToShow, menu_, [this] { List(); });
    List();
}

void TRecentBanksMenu::List()
{
    menu_->clear();
    const QStringList banks = RecentBanks();
    for (int k = 0; k < banks.size(); ++k) {
        const QString shown = menu_->fontMetrics().elidedText(banks[k], Qt::ElideMiddle, kLongestEntryPixels);
        // Numbered as access letters; an '&' of the path stays itself.
        QAction* entry = menu_->addAction(
            QStringLiteral("&%1 %2").arg(k + 1).arg(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setToolTip(banks[k]);
        const QString bank = banks[k];
        QObject::connect(entry, &QAction::triggered, menu_, [this, bank] { Open(bank); });
    }
    menu_->menuAction()->setEnabled(!banks.isEmpty());
}

void TRecentBanksMenu::Open(const QString& dataPath)
{
    // The menu lists them anew when it next opens: this entry is still running.
    if (!QFileInfo(dataPath).isFile()) {
        ForgetRecentBank(dataPath);
        errorBox_.ShowError(ApplicationTitle(), tr("The bank is gone: it has been taken off the recent banks."),
                            dataPath);
        return;
    }
    open_(dataPath);
}

void TRecentBanksMenu::Remember(const std::string& dataPath)
{
    if (!dataPath.empty())
        RememberRecentBank(QFileInfo(QString::fromStdString(dataPath)).absoluteFilePath());
}

#pragma once
// The banks opened lately (Load, New, a bank named at start), the latest
// first, as a submenu of the list's menu, listed anew each time that menu
// opens; they are kept with the window's settings. One whose data file is
// gone is said to be and dropped from them. Its texts are the window's
// (TMainForm's in the catalogues).

#include <functional>
#include <string>

#include <QCoreApplication>
#include <QString>

class IErrorBox;
class QMenu;

class TRecentBanksMenu {
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
public:
    // Appended to `menu`; `open` loads a bank chosen in it.
    TRecentBanksMenu(QMenu& menu, IErrorBox& errorBox, std::function<void(const QString& dataPath)> open);

    QMenu* Menu() const { return menu_; }
    // The bank just loaded or made, first among the recent ones.
    void Remember(const std::string& dataPath);

private:
    void List();
    void Open(const QString& dataPath);

    IErrorBox& errorBox_;
    const std::function<void(const QString& dataPath)> open_;
    QMenu* const menu_;
};

#pragma once
// The window's watch on the loaded bank's two files: when another program
// changes them, the bank is loaded again once the changes settle and no
// command runs, and a note says so (or that the bank cannot be read now).
// Its texts are the window's (TMainForm's in the catalogues).

#include <functional>

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;
class TEditor;

class TBankWatch : public QObject {
public:
    // `busy` says whether a command runs now (a reload waits until none
    // does); `note` shows what a reload did.
    TBankWatch(TEditor& editor, std::function<bool()> busy, std::function<void(const QString& note)> note);

    // Watches the bank's two files as they are now: after every command, as a
    // file replaced by a rename is no longer watched.
    void Follow();

private:
    void ReloadChangedBank();

    TEditor& editor_;
    const std::function<bool()> busy_;
    const std::function<void(const QString& note)> note_;
    QFileSystemWatcher* const watcher_;
    QTimer* const reloadTimer_;  // lets a burst of changes settle first
};

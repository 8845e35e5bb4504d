#pragma once
// The window's help: its keyboard shortcuts (F1, and "Keyboard shortcuts" in
// the list's menu) and what it is (About): the version, and the libraries it
// is built on with their licences. A window of its own that does not hold
// the main one back.

#include <QDialog>

class QTextBrowser;

class THelpDialog : public QDialog {
    Q_OBJECT
public:
    enum class TPage { Shortcuts, About };

    explicit THelpDialog(QWidget* parent);
    void ShowPage(TPage page);
    QString Text() const;  // as plain text, for tests

private:
    QTextBrowser* const browser_;
};

// The pages as rich text.
QString ShortcutsPage();
QString AboutPage();

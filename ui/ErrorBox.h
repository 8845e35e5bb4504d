#pragma once
// Where the window reports a failed command, so that tests can take the
// report instead of a modal message box.

#include <QString>

class IErrorBox {
public:
    virtual ~IErrorBox() = default;
    // `detail`, when not empty, names the file the failure is about.
    virtual void ShowError(const QString& title, const QString& text, const QString& detail = {}) = 0;
};

// A message box with the critical icon and one OK button, over the active window.
class TMessageErrorBox : public IErrorBox {
public:
    void ShowError(const QString& title, const QString& text, const QString& detail = {}) override;
};

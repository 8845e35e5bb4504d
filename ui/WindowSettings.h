#pragma once
// What the window keeps between runs: its size (and whether it was
// maximised) and the folder a file dialog was last left in. Kept with
// QSettings under the organisation "Talvo", application "Talvo Sound Editor";
// tests point QSettings::setPath at a folder of their own. Nothing kept means
// the window opens at its designed size.

#include <optional>

#include <QSize>
#include <QString>

struct TWindowState {
    QSize Size;
    bool Maximised = false;
};

std::optional<TWindowState> SavedWindowState();
void SaveWindowState(const TWindowState& state);

// Empty when no dialog has been used yet.
QString LastFolder();
void RememberFolder(const QString& folder);

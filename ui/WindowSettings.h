#pragma once
// What the window keeps between runs: its size (and whether it was
// maximised), the list's column widths a user set, the folder a file
// dialog was last left in, and the banks opened lately. Kept with
// QSettings under the organisation "Talvo", application "Talvo Sound Editor";
// tests point QSettings::setPath at a folder of their own. Nothing kept means
// the window opens at its designed size.

#include <optional>
#include <vector>

#include <QSize>
#include <QString>
#include <QStringList>

struct TWindowState {
    QSize Size;
    bool Maximised = false;
};

std::optional<TWindowState> SavedWindowState();
void SaveWindowState(const TWindowState& state);

// The list's column widths as the user last set them by hand; empty when
// the window sizes them itself.
std::vector<int> SavedColumnWidths();
void SaveColumnWidths(const std::vector<int>& widths);

// Where a sound file was last taken from, and with which name filter; empty
// until one was.
QString LastSoundFolder();
QString LastSoundFilter();
void RememberSoundFolder(const QString& folder, const QString& filter);

// Empty when no dialog has been used yet.
QString LastFolder();
void RememberFolder(const QString& folder);

// The data files of the banks opened lately, the latest first, at most kRecentBanks.
constexpr int kRecentBanks = 8;
QStringList RecentBanks();
// `dataPath` first among them (once only).
void RememberRecentBank(const QString& dataPath);
void ForgetRecentBank(const QString& dataPath);

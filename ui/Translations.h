#pragma once
// The window in the user's language. Its own catalogue for the language of
// `locale` (embedded in the program, ":/translations/vevavodadudiva_LANG.qm")
// and, when that is found, Qt's for its standard texts (the buttons of a
// message box, the file dialog) where it is installed, so that one window
// never mixes two languages. Without a catalogue for the language (English,
// the "C" locale, a language not translated yet) nothing is installed and the
// window speaks its source language, English.

#include <QLocale>
#include <QString>
#include <QStringList>

struct TInstalledTranslations {
    bool Window = false;  // the window's own catalogue
    bool Qt = false;  // Qt's, for its standard texts
};

// Replaces what an earlier call installed.
TInstalledTranslations InstallTranslations(const QLocale& locale = QLocale::system());

// The languages the window speaks besides English ("de"), from the catalogues embedded.
QStringList TranslatedLanguages();

#pragma once
// The application's title, as error boxes show it: the executable's file name
// up to its first full stop, with the first character in upper case and every
// later one in lower case ("vevavodadudiva" -> "Vevavodadudiva").

#include <QString>

QString ApplicationTitleOf(const QString& executableFileName);

// The title for the running executable.
QString ApplicationTitle();

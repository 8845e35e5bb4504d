#pragma once
// Texts composed below the window in English with numbers in them ("There is
// no sample 5 to replace", "Replace sound 3"): the layers below ui/ know no Qt
// and so no catalogue. The window knows such texts by their shape, each run of
// digits standing for %1, %2, ... in order ("There is no sample %1 to
// replace"); a text of a known shape is looked up in the catalogue and its
// numbers put into the translation, in whatever order the translation wants
// them. Digits glued to a letter ("MP3") belong to their word. A text of no
// known shape (one naming a file, say) stays as it is.

#include <span>
#include <string>

#include <QString>
#include <QStringList>

struct TNumberedShape {
    std::string Shape;  // the text with %1, %2, ... for its runs of digits
    QStringList Numbers;  // those runs, as written (a leading zero kept)
};

TNumberedShape ShapeOf(const std::string& text);

// `text` in the user's language when its shape is one of `shapes` (each
// marked with QT_TRANSLATE_NOOP in `context`, so that the catalogue holds
// it), else `text` as it is.
QString TranslatedNumberedText(const char* context, std::span<const char* const> shapes, const std::string& text);

#include "ui/NumberedText.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

TNumberedShape ShapeOf(const std::string& text)
{
    TNumberedShape shape;
    for (std::size_t k = 0; k < text.size();) {
        if (!IsDigit(text[k])) {
            shape.Shape += text[k++];
            continue;
        }
        const std::size_t start = k;
        while (k < text.size() && IsDigit(text[k]))
            ++k;
        const std::string digits = text.substr(start, k - start);
        // Digits glued to a letter are part of a word ("MP3", "RF64"), not a number.
        if ((start > 0 && IsLetter(text[start - 1])) || (k < text.size() && IsLetter(text[k]))) {
            shape.Shape += digits;
            continue;
        }
        shape.Numbers << QString::fromStdString(digits);
        shape.Shape += '%' + std::to_string(shape.Numbers.size());
    }
    return shape;
}

QString TranslatedNumberedText(const char* context, std::span<const char* const> shapes, const std::string& text)
{
    // A text with a % of its own would be mistaken for a shape.
    if (text.find('%') != std::string::npos)
        return QString::fromStdString(text);
    const TNumberedShape shape = ShapeOf(text);
    const auto known = std::find_if(shapes.begin(), shapes.end(),
                                    [&](const char* candidate) { return shape.Shape == candidate; });
    if (known == shapes.end())
        return QString::fromStdString(text);
    QString translated = QCoreApplication::translate(context, *known);
    for (const QString& number : shape.Numbers)
        translated = translated.arg(number);
    return translated;
}

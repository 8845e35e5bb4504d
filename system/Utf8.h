#pragma once
// One UTF-8 decoder for the places that take text apart: paths handed to
// Win32 as UTF-16 and names fitted to a terminal's columns.

#include <cstddef>
#include <string_view>

struct TDecodedCharacter {
    char32_t Point = 0;
    bool Valid = false;
    // Bytes of the text this character took: for a valid one its sequence;
    // for an invalid one the lead byte and the continuation bytes read before
    // the sequence went wrong (a cut-short, overlong or surrogate sequence is
    // one invalid character, a stray byte another).
    std::size_t Length = 0;
};

// The character at the start of `text`, which must not be empty.
inline TDecodedCharacter DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, true, 1};
    std::size_t more = 0;
    char32_t point = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, point = lead & 0x07, least = 0x10000;
    } else {
        return {0, false, 1};
    }
    for (std::size_t k = 1; k <= more; ++k) {
        if (k >= text.size() || (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            return {0, false, k};
        point = (point << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {0, false, more + 1};
    return {point, true, more + 1};
}

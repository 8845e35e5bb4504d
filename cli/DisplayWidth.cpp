/*
 * Works out how many terminal columns UTF-8 text takes and cuts it to a given number of them.
 * FitToColumns decodes one character at a time, looks its width up in two tables of ranges and
 * stops before the first that would not fit. DisplayColumns is the same walk without a real limit,
 * so measuring and cutting agree. Control characters and bytes that are not UTF-8 are shown and
 * counted as one "?".
 */
#include "cli/DisplayWidth.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Both ends belong to the range. A table of these must be sorted and free of overlaps, or the
// binary search in InRanges misses entries.
struct TRange {
    char32_t First;
    char32_t Last;
};

bool InRanges(char32_t c, const TRange* begin, const TRange* end)
{
    // Finds the first range that starts after c, so only the one before it can hold c. For 0x0301
    // that is 0x0300 to 0x036F, a match; for 0x0041 no range comes before, so the answer is no.
    const TRange* found = std::upper_bound(begin, end, c,
                                           [](char32_t value, const TRange& r) { return value < r.First; });
    return found != begin && c <= std::prev(found)->Last;
}

// Combining marks and zero-width characters of the common scripts.
constexpr TRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
    {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0x302A, 0x302D}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0x1F3FB, 0x1F3FF}, {0xE0001, 0xE007F}, {0xE0100, 0xE01EF},
};

// East Asian wide and fullwidth characters, and the emoji terminals draw two columns wide.
constexpr TRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x3029},   {0x302E, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F260, 0x1F265}, {0x1F300, 0x1F3FA}, {0x1F400, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kNotUtf8 = std::numeric_limits<char32_t>::max();

// Decodes the character at the start of `text` and says how many bytes it
// took; kNotUtf8 for a byte that starts no valid sequence (it takes one byte).
char32_t DecodeFirst(std::string_view text, std::size_t& length)
{
    // The text must not be empty. The cast matters where char is signed, as bytes from 0x80 up
    // would otherwise be negative.
    const auto lead = static_cast<unsigned char>(text[0]);
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // The lead byte's high bits give the number of bytes to follow, its low bits the start of the
    // value. For C3 A9 the value starts as 3 and one byte follows: 3 shifted by 6, with 0x29
    // added, is 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, smallest = 0x10000;
    } else {
        return kNotUtf8;
    }
    // The text ends before the sequence is complete.
    if (text.size() <= extra)
        return kNotUtf8;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return kNotUtf8;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return kNotUtf8;
    length = extra + 1;
    return value;
}

// A terminal acts on these characters instead of drawing them, which would upset the count of
// columns.
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

int CharacterColumns(char32_t c)
{
    // The two tables share no character: the wide ranges leave gaps for the marks among them, such
    // as 0x3099 to 0x309A. Whatever is in neither takes one column.
    if (InRanges(c, std::begin(kZeroWidth), std::end(kZeroWidth)))
        return 0;
    if (InRanges(c, std::begin(kWide), std::end(kWide)))
        return 2;
    return 1;
}

TFittedText FitToColumns(std::string_view utf8, std::size_t columns)
{
    TFittedText fitted;
    while (!utf8.empty()) {
        std::size_t length = 0;
        const char32_t c = DecodeFirst(utf8, length);
        const bool shownAsIs = c != kNotUtf8 && !IsControl(c);
        const auto width = static_cast<std::size_t>(shownAsIs ? CharacterColumns(c) : 1);
        // The first character that does not fit ends the text, even if a narrower one follows. Two
        // wide characters in 3 columns give one character and 2 columns, leaving the last column
        // to the caller. A combining mark has width 0, so it still joins its letter when the
        // columns are full.
        if (fitted.Columns + width > columns)
            break;
        if (shownAsIs)
            fitted.Text.append(utf8.substr(0, length));
        else
            fitted.Text += '?';
        fitted.Columns += width;
        utf8.remove_prefix(length);
    }
    return fitted;
}

std::size_t DisplayColumns(std::string_view utf8)
{
    // The sum cannot overflow, since a character never takes more columns than it has bytes.
    return FitToColumns(utf8, std::numeric_limits<std::size_t>::max()).Columns;
}

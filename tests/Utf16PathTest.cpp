// Paths as they cross into Win32: UTF-8 to UTF-16 and back, and the long form
// a path over MAX_PATH takes. Plain code, so it is tested on every system.

#include <gtest/gtest.h>

#include <string>

#include "system/Utf16Path.h"

namespace {

using Native::Utf8FromWide;
using Native::WideFromUtf8;
using Native::Win32PathOf;

// UTF-16 code units, whatever the width of wchar_t here.
std::wstring Units(std::initializer_list<unsigned> units)
{
    std::wstring text;
    for (const unsigned unit : units)
        text += static_cast<wchar_t>(unit);
    return text;
}

TEST(Utf16Path, TextRoundTripsThroughUtf16)
{
    const struct {
        std::string Utf8;
        std::wstring Utf16;
    } cases[] = {
        {"b.raw", L"b.raw"},
        {"C:/Klänge/b.raw", Units({'C', ':', '/', 'K', 'l', 0xE4, 'n', 'g', 'e', '/', 'b', '.', 'r', 'a', 'w'})},
        {"\xE2\x82\xAC", Units({0x20AC})},              // three bytes
        {"\xF0\x9D\x84\x9E", Units({0xD834, 0xDD1E})},  // beyond the first plane: a surrogate pair
        {"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.Utf8), c.Utf16) << c.Utf8;
        EXPECT_EQ(Utf8FromWide(c.Utf16), c.Utf8) << c.Utf8;
    }
}

TEST(Utf16Path, WhatIsNotUnicodeBecomesTheReplacementCharacter)
{
    EXPECT_EQ(WideFromUtf8("a\xFF" "b"), Units({'a', 0xFFFD, 'b'}));
    EXPECT_EQ(WideFromUtf8("\xC0\xAF"), Units({0xFFFD}));          // an overlong '/': never a separator
    EXPECT_EQ(WideFromUtf8("\xED\xA0\x80"), Units({0xFFFD}));      // a surrogate spelled in UTF-8
    EXPECT_EQ(WideFromUtf8("\xE2\x82"), Units({0xFFFD}));          // cut short
    EXPECT_EQ(Utf8FromWide(Units({'x', 0xD834})), "x\xEF\xBF\xBD");  // a lone surrogate
}

TEST(Utf16Path, OnlyAnAbsolutePathOverMaxPathTakesTheLongForm)
{
    const std::string name(200, 'n');
    const std::string deep = "C:/banks/" + name + "/./" + name + "/../" + name + "/b.raw";
    const std::wstring longForm = L"\\\\?\\C:\\banks\\" + std::wstring(200, L'n') + L"\\" + std::wstring(200, L'n') +
                                  L"\\b.raw";
    EXPECT_EQ(Win32PathOf(deep), longForm);
    EXPECT_EQ(Win32PathOf("//server/share/" + name + "/" + name + "/b.raw"),
              L"\\\\?\\UNC\\server\\share\\" + std::wstring(200, L'n') + L"\\" + std::wstring(200, L'n') + L"\\b.raw");
    // Short, relative, or already long: as given.
    EXPECT_EQ(Win32PathOf("C:/banks/b.raw"), L"C:/banks/b.raw");
    EXPECT_EQ(Win32PathOf(name + "/" + name), WideFromUtf8(name + "/" + name));
    EXPECT_EQ(Win32PathOf("\\\\?\\C:\\" + name + "\\" + name), WideFromUtf8("\\\\?\\C:\\" + name + "\\" + name));
}

}  // namespace

#include "system/Utf16Path.h"

#include "system/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Native {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kMaxPath = 260;

void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsSlash(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TDecodedCharacter decoded = DecodeUtf8(std::string_view(text).substr(at));
        at += decoded.Length;
        const char32_t point = decoded.Valid ? decoded.Point : kReplacement;
        if (point >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(point);
        }
    }
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto unit = static_cast<char32_t>(static_cast<uint16_t>(text[at]));
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size()) {
            const auto low = static_cast<char32_t>(static_cast<uint16_t>(text[at + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++at;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    return out;
}

std::wstring Win32PathOf(const std::string& path)
{
    std::wstring wide = WideFromUtf8(path);
    if (wide.size() < kMaxPath || wide.starts_with(L"\\\\?\\"))
        return wide;
    const bool drive = wide.size() >= 3 && wide[1] == L':' && IsSlash(wide[2]);
    const bool unc = wide.size() >= 2 && IsSlash(wide[0]) && IsSlash(wide[1]);
    if (!drive && !unc)
        return wide;
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    // The prefix takes the path as it is: "." and ".." are not resolved under it, so they go here.
    std::size_t start = unc ? 2 : 0;
    std::vector<std::wstring> names;
    while (start <= wide.size()) {
        const std::size_t end = std::min(wide.find(L'\\', start), wide.size());
        const std::wstring name = wide.substr(start, end - start);
        if (name == L"..") {
            if (names.size() > 1)
                names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    std::wstring clean = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0 || unc)
            clean += L'\\';
        clean += names[k];
    }
    return clean;
}

}  // namespace Native

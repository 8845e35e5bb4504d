// What a person sees of the desktop's windows, for the installed editor's
// check (tests/windows/installer-under-wine.sh): run on the same desktop as
// the editor, it finds the visible top-level window whose title holds a
// given text and writes its title and client area, or asks it to close.
//
//   window_facts wait TEXT SECONDS OUTPUT   waits up to SECONDS for the window,
//                                           then writes its title, its client
//                                           area's width and height and where
//                                           that lies on the screen, one line:
//                                           "TITLE\tWIDTH\tHEIGHT\tLEFT\tTOP"
//                                           (UTF-8) to OUTPUT; exits 1 if none
//   window_facts close TEXT                 sends the window WM_CLOSE, as its
//                                           close button does; exits 1 if none

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct TSearch {
    std::wstring Text;
    HWND Found = nullptr;
};

std::wstring TitleOf(HWND window)
{
    std::wstring title(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

BOOL CALLBACK Consider(HWND window, LPARAM search)
{
    auto& wanted = *reinterpret_cast<TSearch*>(search);
    if (::IsWindowVisible(window) && TitleOf(window).find(wanted.Text) != std::wstring::npos) {
        wanted.Found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowWith(const std::wstring& text)
{
    TSearch search{text};
    ::EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::string Utf8(const std::wstring& text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

int Wait(const std::wstring& text, int seconds, const wchar_t* output)
{
    HWND window = nullptr;
    for (int tenths = 0; !(window = FindWindowWith(text)) && tenths < seconds * 10; ++tenths)
        ::Sleep(100);
    if (!window)
        return 1;
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    FILE* out = ::_wfopen(output, L"wb");
    if (!out)
        return 2;
    std::fprintf(out, "%s\t%ld\t%ld\t%ld\t%ld\n", Utf8(TitleOf(window)).c_str(), client.right - client.left,
                 client.bottom - client.top, origin.x, origin.y);
    return std::fclose(out) == 0 ? 0 : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 2 ? argv[1] : L"";
    if (command == L"wait" && argc == 5)
        return Wait(argv[2], _wtoi(argv[3]), argv[4]);
    if (command == L"close" && argc == 3) {
        HWND window = FindWindowWith(argv[2]);
        return window && ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    std::fputs("usage: window_facts wait TEXT SECONDS OUTPUT | close TEXT\n", stderr);
    return 2;
}

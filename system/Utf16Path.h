#pragma once
// Paths cross into Win32 as UTF-16 and come back as UTF-8. A path is kept in
// the program as typed; only here does an absolute one longer than MAX_PATH
// get the "\\?\" prefix (with '/' turned into '\', which the prefix does not
// translate), so that a deep folder works without the system's long-path
// setting. Plain code, so that it is tested on any system.

#include <string>

namespace Native {

// UTF-8 to UTF-16 and back; a byte that is not UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// The form of `path` to give a Win32 call: "C:/a/b" stays as it is below
// MAX_PATH (260); above it "\\?\C:\a\b", and "\\server\share\..." becomes
// "\\?\UNC\server\share\...". A relative path is left to the system.
std::wstring Win32PathOf(const std::string& path);

}  // namespace Native

#include "bank/HiddenNames.h"

#include <cstdio>

#include "bank/Fnv1a.h"

namespace {

// Leaves room for the longest suffix (".<16 hex>.<20 digits>.undo") within 255 bytes.
constexpr std::size_t kLongestStem = 200;
constexpr std::size_t kHashText = 17;  // "~" and 16 hex digits

constexpr const char* kSuffixes[] = {".lock", ".commit", ".rollback", ".tmp", ".undo", ".owner"};

bool EndsWith(const std::string& name, const std::string& suffix)
{
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string HiddenStem(const std::string& fileName)
{
    std::string stem = "." + fileName;
    if (stem.size() <= kLongestStem)
        return stem;
    std::size_t cut = kLongestStem - kHashText;
    // Cut between characters, not inside one (names are UTF-8).
    while (cut > 1 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
        --cut;
    char hash[kHashText + 1];
    std::snprintf(hash, sizeof hash, "~%016llx",
                  static_cast<unsigned long long>(Fnv1a(fileName.data(), fileName.size())));
    stem.resize(cut);
    return stem + hash;
}

bool IsHiddenWorkingName(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    for (const char* suffix : kSuffixes)
        if (EndsWith(name, suffix))
            return true;
    return false;
}

bool IsNumberedHiddenNameOf(const std::string& name, const std::string& fileName, const std::string& suffix)
{
    const std::string prefix = HiddenStem(fileName) + ".";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        !EndsWith(name, suffix))
        return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return middle.find_first_not_of("0123456789") == std::string::npos;
}

bool IsNumberedHiddenName(const std::string& name, const std::string& suffix)
{
    if (name.size() < 2 || name[0] != '.' || !EndsWith(name, suffix))
        return false;
    const std::string numbered = name.substr(0, name.size() - suffix.size());
    const std::size_t dot = numbered.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == numbered.size())
        return false;
    return numbered.find_first_not_of("0123456789", dot + 1) == std::string::npos;
}

#include "bank/GivenBankFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "system/FilesystemPath.h"

namespace fs = std::filesystem;

namespace {

bool EndsInIndexExtension(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return tail == ".sdt";
}

bool IsFile(const std::string& path)
{
    return KindOfFile(path) == Native::TFileKind::Regular;
}

}  // namespace

std::string DataPathOfGivenFile(const std::string& path)
{
    if (!EndsInIndexExtension(path))
        return path;
    const std::string stem = path.substr(0, path.size() - 4);
    for (const char* extension : {".raw", ".RAW"})
        if (IsFile(stem + extension))
            return stem + extension;

    // Any other data file whose index this is: "b.dat" for "b.sdt".
    const std::string index = IndexPathOf(path);
    const fs::path folder = Native::FsPath(path).parent_path();
    // A folder that cannot be listed holds no other candidate.
    std::vector<std::string> names;
    (void)Native::ListFolder(folder.empty() ? "." : Native::Utf8Of(folder), names);
    std::vector<std::string> candidates;
    for (const std::string& name : names) {
        const std::string candidate = folder.empty() ? name : Native::Utf8Of(folder / Native::FsPath(name));
        if (!EndsInIndexExtension(candidate) && IndexPathOf(candidate) == index && IsFile(candidate))
            candidates.push_back(candidate);
    }
    if (!candidates.empty())
        return *std::min_element(candidates.begin(), candidates.end());
    return stem + ".raw";
}

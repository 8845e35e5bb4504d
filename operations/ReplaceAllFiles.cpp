#include "operations/ReplaceAllFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "system/FilesystemPath.h"

namespace {

constexpr std::string_view kPrefix = "Sound ";
constexpr std::string_view kExtension = ".wav";

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// The number of a run of decimal digits, leading zeros allowed; nothing for
// anything else or a number past int.
std::optional<int> DigitsValue(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// N of a name that is exactly a caption, "Sound N.wav" with N as the captions write it.
std::optional<int> CaptionNumber(std::string_view name)
{
    if (!name.starts_with(kPrefix) || !name.ends_with(kExtension))
        return std::nullopt;
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
    if (digits.starts_with('0'))
        return std::nullopt;
    return DigitsValue(digits);
}

// N of a name that a person would read as sample N's: "sound 1.wav", "Sound 01.WAV", "Sound_1.wav", "Sound1.wav".
std::optional<int> LooseNumber(std::string_view name)
{
    std::string lowered = Lowered(name);
    std::string_view rest = lowered;
    if (!rest.starts_with("sound") || !rest.ends_with(kExtension))
        return std::nullopt;
    rest = rest.substr(5, rest.size() - 5 - kExtension.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '_' || rest.front() == '-'))
        rest.remove_prefix(1);
    return DigitsValue(rest);
}

TSkippedWave Skipped(std::string_view name, std::string path, int sampleCount)
{
    if (const auto number = CaptionNumber(name); number && *number > sampleCount)
        return {std::move(path), TSkipReason::NoSuchSample, *number};
    if (const auto number = LooseNumber(name); number && *number >= 1 && *number <= sampleCount)
        return {std::move(path), TSkipReason::NearMiss, *number};
    return {std::move(path), TSkipReason::NotASampleName, 0};
}

}  // namespace

TReplaceAllFiles FindReplaceAllFiles(const std::string& folder, int sampleCount)
{
    std::vector<Native::TFolderEntry> listed;
    if (const Native::TError err = Native::ListFolderEntries(folder, listed))
        throw IoErrorFromErrno(err, folder);
    std::vector<std::pair<std::string, std::string>> waves;  // name, path
    for (const Native::TFolderEntry& entry : listed) {
        if (!Lowered(entry.Name).ends_with(kExtension))
            continue;
        std::string path = Native::Utf8Of(Native::FsPath(folder) / Native::FsPath(entry.Name));
        // A link counts when it leads to a regular file.
        if (entry.Kind == Native::TFileKind::Regular ||
            (entry.Kind == Native::TFileKind::Link && KindOfFile(path) == Native::TFileKind::Regular))
            waves.emplace_back(entry.Name, std::move(path));
    }
    std::sort(waves.begin(), waves.end());

    TReplaceAllFiles files;
    for (auto& [name, path] : waves) {
        const auto number = CaptionNumber(name);
        if (number && *number >= 1 && *number <= sampleCount)
            files.Replacements.emplace(*number - 1, std::move(path));
        else
            files.Skipped.push_back(Skipped(name, std::move(path), sampleCount));
    }
    return files;
}

// The encoder of a build that writes WAV files only (WaveOnlyBuild.h). The
// other kinds are still known by their extensions, so that "x.flac" is refused
// rather than written as a WAV file under a FLAC file's name.

#include "soundfiles/SoundFileEncoder.h"

#include <algorithm>
#include <cctype>

#include "bank/WaveError.h"
#include "soundfiles/WaveOnlyBuild.h"
#include "system/NativeFiles.h"

namespace {

constexpr const char* kOtherKinds[] = {"flac", "aif", "aiff", "aifc", "caf", "w64", "rf64",
                                       "au",   "snd", "ogg",  "oga",  "opus", "mp3"};

std::string ExtensionOf(const std::string& path)
{
    const auto slash = path.find_last_of(Native::kPathSeparators);
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

bool IsEncodedByExtension(const std::string& path)
{
    const std::string extension = ExtensionOf(path);
    return std::find(std::begin(kOtherKinds), std::end(kOtherKinds), extension) != std::end(kOtherKinds);
}

const std::vector<std::string>& WrittenSoundFileKinds()
{
    static const std::vector<std::string> kinds = {"wav"};
    return kinds;
}

std::string SoundFileKindOf(const std::string& path)
{
    return IsEncodedByExtension(path) ? ExtensionOf(path) : "wav";
}

void EncodeSoundFile(TFile&, int64_t, int64_t, int32_t, const std::string&, const std::string& path, TFile&,
                     const TProgressFn&)
{
    throw TWaveError(WaveOnlyMessage(), path);
}

#pragma once
// What the commands need from the window, so that they run without one.

#include <cstdint>
#include <optional>
#include <string>

// Dialog filters in "description|pattern" form.
inline constexpr const char* kRawFilter = "*.raw|*.raw";
// Add, Replace and New: WAV files first, then every kind of sound file read.
inline constexpr const char* kWavFilter =
    "*.wav|*.wav|Sound files|*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.aifc;*.caf;*.w64;*.rf64;*.au;*.snd";
inline constexpr const char* kExtractFilter = "Wave Sound|*.wav";
inline constexpr const char* kExtractTitle = "Extract sound ...";

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The open dialog with this filter and preset file name: the chosen path,
    // or nothing when cancelled. The file need not exist.
    virtual std::optional<std::string> ExecuteOpen(const std::string& filter, const std::string& fileName) = 0;
    // The save dialog (title kExtractTitle, filter kExtractFilter, no
    // overwrite prompt, no default extension) with a preset file name.
    virtual std::optional<std::string> ExecuteSave(const std::string& fileName) = 0;
    // Replace of a sample with a sound file at another rate: true converts
    // the file to the sample's rate. Keeping the file's rate is the default.
    virtual bool AskToConvertRate(int32_t fileRate, int32_t sampleRate)
    {
        (void)fileRate;
        (void)sampleRate;
        return false;
    }
};

class ICommandButtons {
public:
    virtual ~ICommandButtons() = default;
    // Play, Extract, Add and Replace; nothing disables them again.
    virtual void EnableSampleCommands() = 0;
};

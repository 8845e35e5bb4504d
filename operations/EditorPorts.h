#pragma once
// What the commands need from the window, so that they run without one. The
// commands say what they ask for; the window words it (titles, filters).

#include <cstdint>
#include <optional>
#include <string>

// A file a command asks the user for.
enum class TFileQuestion {
    BankToLoad,  // an existing bank's data file
    SoundToAdd,  // a sound file to add at the end
    SoundToReplace,  // a sound file for one sample
    SoundToInsert,  // a sound file to insert before one sample
    NewBankDataFile,  // the new bank's data file; it may not exist yet
    NewBankFirstSound,  // the sound the new bank starts with
};

// A folder a command asks the user for.
enum class TFolderQuestion {
    ExtractAllInto,  // where every sample goes as "Sound N.wav"
    ReplaceFrom,  // where edited "Sound N.wav" files are taken from
};

// Delete of sample `SampleNumber` (from 1) of `SampleCount`: the samples after it are renumbered.
struct TDeleteQuestion {
    int SampleNumber = 0;
    int SampleCount = 0;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // A file to read or, for NewBankDataFile, to make: the chosen path, or
    // nothing when cancelled. The file need not exist. `sampleNumber` (from
    // 1) is the sample SoundToReplace is for, else 0.
    virtual std::optional<std::string> ChooseFile(TFileQuestion question, int sampleNumber) = 0;
    // Where to save sample `sampleNumber`, offering `fileName`; an existing
    // file is taken without a question.
    virtual std::optional<std::string> ChooseSaveFile(int sampleNumber, const std::string& fileName) = 0;
    // Nothing, as a cancel, where a front end has no folder dialog.
    virtual std::optional<std::string> ChooseFolder(TFolderQuestion question)
    {
        (void)question;
        return std::nullopt;
    }
    // Replace of a sample with a sound file at another rate: true converts
    // the file to the sample's rate. Keeping the file's rate is the default.
    virtual bool AskToConvertRate(int32_t fileRate, int32_t sampleRate)
    {
        (void)fileRate;
        (void)sampleRate;
        return false;
    }
    // New over a bank of `sampleCount` samples (its data file's name): true
    // replaces it. Unasked, nothing is replaced.
    virtual bool AskToReplaceBank(const std::string& bankName, int sampleCount)
    {
        (void)bankName;
        (void)sampleCount;
        return false;
    }
    // Delete of a sample: true deletes it. Unasked, nothing is deleted.
    virtual bool AskToDeleteSample(const TDeleteQuestion& question)
    {
        (void)question;
        return false;
    }
    // A sound file dropped on sample `sampleNumber`: true replaces the sample with it.
    virtual bool AskToReplaceSample(int sampleNumber, const std::string& soundPath)
    {
        (void)sampleNumber;
        (void)soundPath;
        return false;
    }
};

class ICommandButtons {
public:
    virtual ~ICommandButtons() = default;
    // Told once a bank is chosen (Load, even of a bank that then fails to
    // read, or New): Play, Extract, Add and Replace can act from now on, and
    // nothing stops them again. The window then shows its command state anew
    // (TEditor::CommandState), as it does after every command.
    virtual void EnableSampleCommands() = 0;
};

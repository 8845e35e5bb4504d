#pragma once
// Stand-ins for the window's dialogs, buttons and sound output, scripted by
// tests that run commands without a window.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bank/WaveHeader.h"
#include "operations/Editor.h"
#include "operations/EditorPorts.h"
#include "operations/SampleTable.h"
#include "operations/SoundOutput.h"
#include "operations/SoundOutputError.h"
#include "operations/SoundPlayer.h"

class TScriptedDialogs : public IFileDialogs {
public:
    struct Shown {
        bool Save = false;
        TFileQuestion Question{};  // for an open dialog
        int SampleNumber = 0;
        std::string FileName;  // offered by a save dialog
        std::optional<TFolderQuestion> Folder;  // for a folder dialog
    };

    // Answers, in order: a path, or nothing for a cancel.
    std::deque<std::optional<std::string>> Answers;
    std::vector<Shown> Log;

    std::optional<std::string> ChooseFile(TFileQuestion question, int sampleNumber) override
    {
        Log.push_back({false, question, sampleNumber, {}, {}});
        return Next();
    }
    std::optional<std::string> ChooseSaveFile(int sampleNumber, const std::string& fileName) override
    {
        Log.push_back({true, {}, sampleNumber, fileName, {}});
        return Next();
    }
    std::optional<std::string> ChooseFolder(TFolderQuestion question) override
    {
        Log.push_back({false, {}, 0, {}, question});
        return Next();
    }

    // New over a bank: (its name, its samples) for each time asked, and the answer.
    std::vector<std::pair<std::string, int>> BankQuestions;
    bool ReplaceBank = true;
    bool AskToReplaceBank(const std::string& bankName, int sampleCount) override
    {
        BankQuestions.emplace_back(bankName, sampleCount);
        return ReplaceBank;
    }
    // A dropped file: (sample number, its path) for each time asked, and the answer.
    std::vector<std::pair<int, std::string>> SampleQuestions;
    bool ReplaceSample = true;
    bool AskToReplaceSample(int sampleNumber, const std::string& soundPath) override
    {
        SampleQuestions.emplace_back(sampleNumber, soundPath);
        return ReplaceSample;
    }

    // Delete: (sample number, sample count) for each time asked, and the answer.
    std::vector<std::pair<int, int>> DeleteQuestions;
    bool DeleteSample = true;
    bool AskToDeleteSample(const TDeleteQuestion& question) override
    {
        DeleteQuestions.emplace_back(question.SampleNumber, question.SampleCount);
        return DeleteSample;
    }

    // The rate questions asked (file's rate, sample's rate), and the answer given.
    std::vector<std::pair<int32_t, int32_t>> RateQuestions;
    bool ConvertRate = false;
    bool AskToConvertRate(int32_t fileRate, int32_t sampleRate) override
    {
        RateQuestions.emplace_back(fileRate, sampleRate);
        return ConvertRate;
    }

private:
    std::optional<std::string> Next()
    {
        if (Answers.empty())
            return std::nullopt;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class TRecordingButtons : public ICommandButtons {
public:
    bool Enabled = false;
    void EnableSampleCommands() override { Enabled = true; }
};

// Takes each sample whole, as the WAV image it would make (header, then audio).
class TCapturingSound : public ISoundOutput {
public:
    std::vector<std::vector<uint8_t>> Played;
    // When set, no sound can be played, for this reason.
    std::optional<std::string> Failure;
    // Runs after the sample has been taken, as if it were playing meanwhile.
    std::function<void(TPlaybackControl&)> WhilePlaying;

    void Play(ISampleStream& sample, TPlaybackControl& control) override
    {
        if (Failure)
            throw TSoundOutputError(*Failure);
        const TWaveHeaderBytes header = EncodeWaveHeader(
            BuildWaveHeader(static_cast<int32_t>(sample.Size()), sample.SampleRate()));
        std::vector<uint8_t> image(header.begin(), header.end());
        uint8_t block[4096];
        while (const std::size_t got = sample.Read(block, sizeof block))
            image.insert(image.end(), block, block + got);
        Played.push_back(std::move(image));
        if (WhilePlaying)
            WhilePlaying(control);
    }
};

// Reads each sample block by block and keeps nothing, as an output that plays
// it would: what playing costs is the reading.
class TDrainingSound : public ISoundOutput {
public:
    std::size_t Bytes = 0;
    void Play(ISampleStream& sample, TPlaybackControl&) override
    {
        std::vector<uint8_t> block(64 * 1024);
        while (const std::size_t got = sample.Read(block.data(), block.size()))
            Bytes += got;
    }
};

// A window-less editor with scripted ports.
struct TEditorRig {
    TSampleTable Table;
    TScriptedDialogs Dialogs;
    TRecordingButtons Buttons;
    TCapturingSound Sound;
    TPlayToTheEnd Player{Sound};
    TEditor Editor{Table, Dialogs, Buttons, Player};
};

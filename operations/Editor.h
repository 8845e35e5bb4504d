#pragma once
// The editor's commands over the sample table and the current bank, as the window's
// buttons run them. Failures propagate as exceptions for the caller to show;
// a failed command leaves the table as it was.

#include <functional>
#include <string>

#include "operations/EditorPorts.h"
#include "operations/SampleTable.h"
#include "operations/SoundOutput.h"

class TEditor {
public:
    TEditor(TSampleTable& table, IFileDialogs& dialogs, ICommandButtons& buttons, ISoundOutput& sound);

    void Load();
    void Play();
    void Extract();
    void Add();
    void Replace();
    void New();
    // Auto play: call after every change of selection.
    void SelectionChanged(bool autoPlayChecked);

    // The selected row's sample through the sound output.
    void PlaySample();

    // Full path of the current bank's data file; empty until Load or New.
    const std::string& BankPath() const { return bankPath_; }

private:
    // Runs a command on the loaded bank; if the bank was changed by another
    // program, loads it again before the failure goes on to be shown.
    void OnCurrentBank(const std::function<void()>& command);
    // Asks, when the file's rate is not the sample's, whether to convert it.
    int32_t RateForReplace(int row, const std::string& path);

    TSampleTable& table_;
    IFileDialogs& dialogs_;
    ICommandButtons& buttons_;
    ISoundOutput& sound_;
    std::string bankPath_;
};

#pragma once
// The editor's commands over the sample table and the current bank, as the window's
// buttons run them. Failures propagate as exceptions for the caller to show;
// a failed command leaves the table as it was.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "operations/ChangeRequest.h"
#include "operations/CommandState.h"
#include "operations/EditorPorts.h"
#include "operations/Progress.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/SampleSettings.h"
#include "operations/SampleTable.h"
#include "operations/SoundPlayer.h"
#include "transactions/UndoHistory.h"

struct TBankCommand;

// What a whole-bank command did with a folder.
struct TFolderOutcome {
    std::string Folder;
    int Samples = 0;  // written, or replaced
    std::vector<TSkippedWave> Skipped;  // .wav files Replace from folder did not use, and why
};

class TEditor {
public:
    TEditor(TSampleTable& table, IFileDialogs& dialogs, ICommandButtons& buttons, ISoundPlayer& player);

    // The bank (Editor.cpp).
    void Load();
    // Load without a dialog (a bank named on the command line); as Load otherwise.
    void LoadBank(const std::string& dataPath);
    void New();
    // Full path of the current bank's data file; empty until Load or New.
    const std::string& BankPath() const { return bankPath_; }
    // Told of every bank loaded whole or made (its data file), as the window's recent banks are.
    void SetBankOpened(std::function<void(const std::string& dataPath)> opened) { bankOpened_ = std::move(opened); }
    // Whether a bank was chosen that commands may change (Add, Replace, drops).
    bool CanChangeBank() const { return !bankPath_.empty(); }
    // Which of the window's commands can act now (EditorCommandState.cpp);
    // whether a command runs is the caller's to say.
    TCommandState CommandState(bool commandRunning) const;
    // Reads the index again; when it differs from the table, the table takes
    // it and keeps the selected row number where it still exists. Returns
    // whether the table changed; a bank that cannot be read leaves the table
    // as it was and raises the failure.
    bool Reload();
    // Takes the latest change to the current bank back, or puts it back again
    // (UndoHistory.h); the table is read again from the bank. A step taken
    // is never reported as failed: what failed after it raises a text that
    // says the bank was changed, but ...
    void Undo();
    void Redo();
    const TUndoHistory& History() const { return history_; }

    // Told of the file work of every command from now on (the bytes of
    // Extract, Add, Replace, New and the whole-bank commands); it may throw
    // to cancel. Empty for none.
    void SetProgress(TOperationProgress progress) { progress_ = std::move(progress); }

    // One sample at a time (EditorSampleCommands.cpp), on the bank as the
    // table shows it: the buttons' commands, then those of drops and drags.
    // The selected row's sample through the sound player; returns once it sounds.
    void Play();
    // The same from byte `from` of the sample on (a click on its waveform).
    void PlayFrom(int64_t from);
    // Auto play: call after every change of selection.
    void SelectionChanged(bool autoPlayChecked);
    void Extract();
    // Row's sample written to `path` without a dialog (a row dragged out).
    void ExtractRowTo(int row, const std::string& path);
    void Add();
    // Add sound... of the list's menu: as Add, but no row need be selected,
    // so that an empty bank can be added to.
    void AddSound();
    // Sound files added at the end in this order; no row need be selected.
    void AddFiles(const std::vector<std::string>& soundPaths);
    void Replace();
    // Row's sample replaced by a sound file, after the user says yes.
    void ReplaceWithFile(int row, const std::string& soundPath);

    // The bank itself (EditorBankEdits.cpp), each command one undo step.
    // Row's sample deleted, after the user says yes; the later rows move up.
    void DeleteRow(int row);
    void DeleteSelected();
    // Row `from` becomes row `to` (a row dragged); the selection goes with it.
    void MoveRow(int from, int to);
    // A row dropped in the gap before row `gap` (the row count: after the
    // last); a gap on either side of it is where it already is.
    void MoveRowToGap(int from, int gap);
    // Move up (-1) and Move down (+1) of the selected row.
    void MoveSelected(int by);
    // Sound files as new rows before row `before` (the row count appends), in
    // this order, in one change (files dropped between rows).
    void InsertFiles(int before, const std::vector<std::string>& soundPaths);
    // Insert sound before...: a sound file asked for, before the selected row.
    void InsertBeforeSelected();
    // A cell of the Sample Rate, Loop Start or Loop End column edited.
    void SetValue(int row, ESampleSetting setting, int32_t value);
    // Any registered change (BankCommands.h) on the loaded bank, as one undo
    // step named by it: `request` gives the rows, sound files and values;
    // the bank, the rows it must hold (the table's) and the keeper are the
    // editor's, and so is the progress unless the request has its own. The
    // table follows the change, the selection the row its step names (the
    // one made, moved to, or that took a deleted one's place). Nothing
    // without a bank.
    void RunChange(const TBankCommand& command, TChangeRequest request);

    // The whole bank at once (EditorWholeBank.cpp).
    // Every sample to a chosen folder as "Sound N.wav"; nothing when no
    // folder was chosen.
    std::optional<TFolderOutcome> ExtractAll();
    // Every "Sound N.wav" of a chosen folder in place of sample N, in one
    // rewrite; nothing when no folder was chosen.
    std::optional<TFolderOutcome> ReplaceFromFolder();

private:
    // Runs a command on the loaded bank; if the bank was changed by another
    // program, loads it again before the failure goes on to be shown.
    void OnCurrentBank(const std::function<void()>& command);
    // The table from the bank's index as it is now, the selected row kept
    // where it still exists; a bank that cannot be read leaves it empty.
    void ShowBankAsItIs();
    void TakeHistoryStep(const std::function<void()>& step);
    // The table and the selection once `command`, its Undo step `step`, has
    // left the bank holding `records`.
    void FollowChange(const TBankCommand& command, const TChangeRequest& request, const TUndoStep& step,
                      std::vector<TIndexRecord> records);
    // The selected row and the file `choose` gave for it; nothing when no row
    // is selected or the user cancelled.
    std::optional<std::pair<int, std::string>>
    FileForSelectedRow(const std::function<std::optional<std::string>(int row)>& choose);
    // A row of the loaded bank.
    bool IsSampleRow(int row) const;
    // A folder asked for the loaded bank; nothing without one or when cancelled.
    std::optional<std::string> FolderForBank(TFolderQuestion question);
    // What Add and a drop below the rows share, once the file is known.
    void AddFile(const std::string& soundPath, TOperationProgress progress);
    // What Replace and a drop on a row share, once the file is known.
    void ReplaceRow(int row, const std::string& soundPath);
    // Asks, when the file's rate is not the sample's, whether to convert it.
    int32_t RateForReplace(int row, const std::string& path);

    TSampleTable& table_;
    IFileDialogs& dialogs_;
    ICommandButtons& buttons_;
    ISoundPlayer& player_;
    std::string bankPath_;
    TOperationProgress progress_;
    TUndoHistory history_;
    std::function<void(const std::string& dataPath)> bankOpened_;
};

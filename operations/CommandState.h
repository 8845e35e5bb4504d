#pragma once
// Which of the window's commands can act now, read from the editor alone:
// whether a bank is loaded and may change, the selected row and the rows,
// whether a command runs, and the steps Undo and Redo would take. The window
// enables every button, menu action and key from it and from nothing else,
// so that a key never acts where its button or menu entry is greyed out.

#include <optional>

#include "transactions/UndoStep.h"

struct TCommandState {
    bool BankLoaded = false;  // Load or New chose a bank (its index may since have failed to read)
    bool BankMayChange = false;  // TEditor::CanChangeBank
    bool CommandRunning = false;  // a command runs now (a sound, a progress dialog let events through)
    std::optional<int> SelectedRow;
    int Rows = 0;
    std::optional<TUndoStep> UndoStep;  // what Undo would take back; nothing when it cannot
    std::optional<TUndoStep> RedoStep;

    // Load and New (their buttons, menu entries and keys): with a bank or without.
    bool ChooseBank() const { return true; }
    // Play, Extract, Add and Replace as buttons, and Space, Enter, a double
    // click or a click on the waveform playing a row: any loaded bank (with no
    // row selected, each button says why it cannot act).
    bool SampleCommands() const { return BankLoaded; }
    // Play, Extract and Replace in the list's menu: the selected row (the one the menu was opened on).
    bool RowCommands() const { return SampleCommands() && SelectedRow.has_value(); }
    // Add sound: any bank that may change, an empty one too.
    bool AddSound() const { return BankMayChange; }
    // Insert sound before and Delete: the selected row of a bank that may change.
    bool EditRow() const { return RowCommands() && BankMayChange; }
    bool MoveUp() const { return EditRow() && *SelectedRow > 0; }
    bool MoveDown() const { return EditRow() && *SelectedRow < Rows - 1; }
    // Extract all to folder and Replace from folder: a bank that may change, with samples.
    bool WholeBank() const { return BankMayChange && Rows > 0; }
    // Sound files or a row dropped on the list: a bank that may change, and no command running.
    bool Drop() const { return BankMayChange && !CommandRunning; }
    bool Undo() const { return UndoStep.has_value(); }
    bool Redo() const { return RedoStep.has_value(); }
};

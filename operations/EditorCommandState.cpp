// What the window's commands can do now, from the editor's state (CommandState.h).

#include "operations/Editor.h"

TCommandState TEditor::CommandState(bool commandRunning) const
{
    TCommandState state;
    state.BankLoaded = !bankPath_.empty();
    state.BankMayChange = CanChangeBank();
    state.CommandRunning = commandRunning;
    state.SelectedRow = table_.SelectedRow();
    state.Rows = table_.Count();
    state.UndoStep = history_.UndoStep();
    state.RedoStep = history_.RedoStep();
    return state;
}

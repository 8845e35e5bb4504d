#pragma once
// Every change a bank takes, described once: its name, what a request for it
// must carry, what it does to the rows, its Undo step and its procedure. The
// command line's table (cli/CommandTable.cpp), the editor (Editor.h) and the
// tests' driver read these rows; a new change is a procedure and a row here,
// then its wording in each front end.

#include <algorithm>
#include <string_view>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"
#include "transactions/UndoStep.h"

// The rows a request names (TChangeRequest::Rows).
enum class ERowsNeeded {
    None,
    One,  // the sample changed
    Place,  // the sample new ones go before; the sample count appends
    Several,  // one or more samples
    FromTo,  // where a sample moves from, and to
};

// The sound files it takes (TChangeRequest::Sounds), converted to its rate when asked.
enum class ESoundsNeeded {
    None,
    One,
    Several,  // one or more, in one change
    EachApart,  // one or more, a change each: a request holds one
    OnePerRow,  // one for each row, at the same place
};

struct TCommandNeeds {
    ERowsNeeded Rows = ERowsNeeded::None;
    ESoundsNeeded Sounds = ESoundsNeeded::None;
    bool Values = false;  // the record values stored (TChangeRequest::Values), at least one
};

// What the change does to the rows, which decides how the editor's table
// follows it and the row it selects.
enum class ERowEffect {
    Adds,  // new rows from its step's first row on: appended when it names no row, else inserted
    Changes,  // the rows named keep their places
    Moves,  // its first row goes to its second
    Deletes,  // the rows named go; the row that takes the first one's place is selected
    Remakes,  // the bank as a whole
};

struct TBankCommand;
using TChangeProcedure = std::vector<TIndexRecord> (*)(const TChangeRequest& request);
// Its Undo step for a request on a bank of `samples` samples: its kind and
// the rows it names (StepOfItsRow and the others below).
using TStepOf = TUndoStep (*)(const TChangeRequest& request, int samples);

struct TBankCommand {
    std::string_view Name;  // the command line's word for it, and the driver's
    TCommandNeeds Needs;
    ERowEffect Effect;
    TStepOf Step;
    // Returns the records the bank holds after the change when the request
    // has `Expected`; without, what the procedure's header says.
    TChangeProcedure Run;
};

// In the order the command line's help lists them.
const std::vector<TBankCommand>& BankCommands();
// The row named `name`; std::logic_error for none (a front end's row for a change never made).
const TBankCommand& BankCommand(std::string_view name);
// The row named `name`, or nothing.
const TBankCommand* FindBankCommand(std::string_view name);

// The ways a change names its Undo step: by the request's first row ("Move
// sound 1"), the lowest of its rows ("Delete sound 2"), the row it adds
// ("Add sound 4"), the rows its sounds become ("Insert sounds 2-3"), the first
// value it stores and its row ("Set loop end of sound 2"), or the bank alone
// ("New bank").
template <TUndoStepKind Kind> TUndoStep StepOfItsRow(const TChangeRequest& request, int)
{
    return {Kind, request.Rows.at(0)};
}
template <TUndoStepKind Kind> TUndoStep StepOfItsLowestRow(const TChangeRequest& request, int)
{
    return {Kind, *std::min_element(request.Rows.begin(), request.Rows.end())};
}
template <TUndoStepKind Kind> TUndoStep StepOfTheBank(const TChangeRequest&, int)
{
    return {Kind};
}
TUndoStep StepOfTheRowAdded(const TChangeRequest& request, int samples);
TUndoStep StepOfItsSounds(const TChangeRequest& request, int samples);
TUndoStep StepOfItsValue(const TChangeRequest& request, int samples);

#pragma once
// Which row the list shows selected once an undo step is taken: the one the
// step brought back, made again, changed or moved back, the sample it names
// ("Delete sound 3" undone: row 2 is back).

#include <optional>

#include "transactions/UndoStep.h"

// Nothing where the step names no sample ("New bank"), where it leaves no row
// of its own (an Add undone, a Move redone: the selection stays as it was),
// or where the row it names is not there.
std::optional<int> RowShownAfterStep(const TUndoStep& step, bool undone, int rowCount);

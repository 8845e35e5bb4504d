#pragma once
// The window's words for what a command did, for its transient note, and for
// what was already done when a command of several files failed part-way.

#include <string>
#include <vector>

#include <QString>

#include "operations/Editor.h"
#include "transactions/UndoStep.h"

// "4 samples written to /snd/out", or "3 samples replaced from /snd/edit;
// not used: take 3.wav (not named ...)".
QString ExtractAllNote(const TFolderOutcome& outcome);
QString ReplaceFromFolderNote(const TFolderOutcome& outcome);

// Files added one after another until one failed: which were added (the
// first as row `firstRow`, from 0) and which were not tried. Empty when the
// first one failed and it was the only one.
QString PartlyAddedNote(const std::vector<std::string>& files, int added, int firstRow);

// "Undone: Replace sound 3", "Redone: Add sound 4".
QString HistoryNote(bool undone, const TUndoStep& step);

#pragma once
// What an undo step did, as a value: its kind and the samples it names (rows,
// from 0). Each front end words it from its kind (the window through tr(),
// ui/UndoStepWording.h); EnglishText() says it as the window does without a
// catalogue: "Replace sound 3", "Insert sounds 2-4".

#include <string>

enum class TUndoStepKind {
    NewBank,
    AddSound,
    ReplaceSound,
    ReplaceFromFolder,
    InsertSounds,  // FirstRow to LastRow; one sound when they are the same
    DeleteSound,
    MoveSound,  // FirstRow: where the sound was
    SetSampleRate,
    SetLoopStart,
    SetLoopEnd,
};

// The last kind above; the tests word every kind up to it.
inline constexpr TUndoStepKind kLastUndoStepKind = TUndoStepKind::SetLoopEnd;

struct TUndoStep {
    TUndoStepKind Kind = TUndoStepKind::NewBank;
    int FirstRow = 0;  // the sample the step names; none for a new bank or a folder
    int LastRow = 0;  // the last of the sounds inserted

    friend bool operator==(const TUndoStep&, const TUndoStep&) = default;
};

// One sound inserted, or several.
TUndoStep InsertStep(int firstRow, int lastRow);

std::string EnglishText(const TUndoStep& step);

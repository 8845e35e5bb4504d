#include "cli/Notes.h"

#include <iostream>

namespace {

bool silenced = false;

}  // namespace

void SilenceNotes()
{
    silenced = true;
}

bool NotesSilenced()
{
    return silenced;
}

std::ostream& NotesStream()
{
    // A stream without a buffer takes nothing and fails quietly.
    static std::ostream nowhere(nullptr);
    return silenced ? nowhere : std::cerr;
}

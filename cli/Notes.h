#pragma once
// What soundbank says on standard error besides failures: progress bars, a
// wait for another program's lock, files replace-all skipped, a move with
// nothing to do. -q, --quiet silences them; failures are always printed.

#include <ostream>

void SilenceNotes();
bool NotesSilenced();
// std::cerr, or, when silenced, a stream that drops what it is given.
std::ostream& NotesStream();

#pragma once
// `soundbank play` in a terminal: Ctrl+C stops the sound at once, and the
// position shows while it plays ("0:12 / 0:38"), on a terminal only.

#include <ostream>

#include "cli/ExitStatus.h"
#include "operations/SoundOutput.h"

// Plays the sample to its end, or until SIGINT; returns the exit status
// (ExitStatus::Success, or ExitStatus::Interrupted after Ctrl+C). The
// position is drawn on `out` when `onTerminal` and erased before returning.
int PlayUntilInterrupted(ISampleStream& sample, ISoundOutput& sound, std::ostream& out, bool onTerminal);
// The same with the position on stderr when stderr is a terminal.
int PlayUntilInterrupted(ISampleStream& sample, ISoundOutput& sound);

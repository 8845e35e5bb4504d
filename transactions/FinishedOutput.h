#pragma once
// An output file that is complete but not yet under its name, and the
// temporary names such files go under while they are written: made here,
// recognised here (RemoveDeadOutputWriters), so that TOutputFile, which
// writes one, and TOutputFolder, which names many at once, share one
// convention without depending on each other.

#include <string>

#include "bank/FileSteps.h"

// "<stem>.<digits>.out.tmp": an output file's temporary name while it is written.
inline constexpr char kOutputTemporarySuffix[] = ".out.tmp";

// Removes the temporary files of writers that died before their output was
// complete: those of our own whose lock can be taken (the writer holds it).
// Only those of the output named `name`, or with an empty `name` those of
// every output in the folder.
void RemoveDeadOutputWriters(const std::string& folder, const std::string& name);

// A new temporary name in `folder` for the output named `name`.
std::string NewOutputTemporaryName(const std::string& folder, const std::string& name);
// Marks a writer's file as alive (its lock), so that RemoveDeadOutputWriters leaves it.
void HoldWhileWriting(Native::THandle fd);

// A complete output file, not yet on its name: unnamed (O_TMPFILE), or under
// TemporaryPath.
struct TFinishedOutput {
    TFile File;
    std::string Target;
    std::string TemporaryPath;
};

// Puts an output whose bytes are on the disk in place of its target (whose
// permissions it takes), and closes it. The folder is not flushed. A failure
// leaves no temporary name behind.
void PutInPlace(TFinishedOutput& output);
// Drops an output that will not be put in place, quietly.
void DropQuietly(TFinishedOutput& output);
// Flushes the folder that outputs took their names in, so that the names are
// on the disk when the command says it is done; raises TIoError naming the
// folder when the disk refuses (the files are complete, but may lose their
// names at a power cut). A folder this user may not read, and so cannot
// flush, is left as after any program's write.
void FlushNamesIn(const std::string& folder);

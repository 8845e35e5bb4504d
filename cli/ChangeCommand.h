#pragma once
// Every change of operations/BankCommands.h from the command line, run one
// way: the sample numbers, sound files and values its row's arguments and
// options give (CommandTable.cpp), in one request for its procedure, with
// the progress line, standard input as a sound file ("-"), and a sample the
// bank lacks as wrong usage. Sound files taken a change each (add) stop at
// the first that fails, those before it staying added and named after the
// failure; a sample moved onto itself is said to need nothing, on the notes.

#include "cli/CommandTable.h"

// `row` is a change's (its Change set); returns the exit status.
int RunChangeCommand(const TCommandRow& row, const TCommandValues& values);

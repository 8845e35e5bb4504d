#pragma once
// One change to a bank, as every front end asks for it: the command line, the
// editor and the tests' driver fill in what the command needs (its rows,
// sound files and values, BankCommands.h) and what they run it with. Every
// change procedure (AppendWave.h, DeleteSamples.h, ...) takes one.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "operations/SampleSettings.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BeforeImageKeeper.h"

struct TChangeRequest {
    // Every member has its default, so that a request names only what it gives: {.Bank = b, .Rows = {2}}.
    std::string Bank{};  // the bank's data file
    // The rows named, from 0: the sample changed, the place sounds go before,
    // the samples deleted, or where a sample moves from and to.
    std::vector<int> Rows{};
    std::vector<std::string> Sounds{};  // sound files, in the order given
    TSampleSettings Values{};  // the record values stored
    // What the window shows: a bank whose index holds anything else is
    // refused as changed. With it a change returns the records it leaves.
    const std::vector<TIndexRecord>* Expected = nullptr;
    TOperationProgress Progress{};
    IBeforeImageKeeper* Keeper = nullptr;  // what the change replaces goes here (an undo history)
    int32_t Rate = kKeepFileRate;  // sound files converted to it, or kept at their own
};

#pragma once

#include <set>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/EditorPorts.h"
#include "operations/Progress.h"
#include "transactions/BeforeImageKeeper.h"

// Removes the samples at `rows` (0-based) in one change; later samples are
// renumbered and the bank is laid out back to back. Samples at the end of a
// back-to-back bank are cut off in place; any other deletion is one rewrite.
// Every sample deleted leaves an empty bank, still a bank. With `expected`
// (what the window shows), a bank whose index holds anything else is refused
// as changed. Returns the new records with `expected`, none without. A
// sample the bank lacks is a TNoSuchSampleError.
std::vector<TIndexRecord> DeleteSamples(const std::string& dataPath, const std::set<int>& rows,
                                        const std::vector<TIndexRecord>* expected = nullptr,
                                        const TOperationProgress& progress = {},
                                        IBeforeImageKeeper* keeper = nullptr);

// The Delete question in English, as the window asks it without a catalogue:
// "Delete Sound 3.wav? Sounds 4-9 become 3-8.", the renumbering left out for the last.
std::string EnglishText(const TDeleteQuestion& question);

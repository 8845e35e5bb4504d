#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"
#include "operations/EditorPorts.h"

// Removes the samples at the request's rows in one change; later samples are
// renumbered and the bank is laid out back to back. Samples at the end of a
// back-to-back bank are cut off in place; any other deletion is one rewrite.
// Every sample deleted leaves an empty bank, still a bank. Returns the new
// records with `Expected`, none without. A sample the bank lacks is a
// TNoSuchSampleError.
std::vector<TIndexRecord> DeleteSamples(const TChangeRequest& request);

// The Delete question in English, as the window asks it without a catalogue:
// "Delete Sound 3.wav? Sounds 4-9 become 3-8.", the renumbering left out for the last.
std::string EnglishText(const TDeleteQuestion& question);

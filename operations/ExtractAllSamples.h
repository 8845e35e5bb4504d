#pragma once
// Every sample of a bank to "Sound N.wav" in a folder (made when missing),
// from one view of the bank, so that a change meanwhile cannot mix two banks.
// The command line's extract-all and the window's "Extract all to folder..."
// both run this.

#include <functional>
#include <string>

#include "operations/OpenBank.h"
#include "operations/Progress.h"

// Returns the number of samples written. Progress counts the bytes of every sample.
int ExtractAllSamples(const std::string& dataPath, const std::string& folder, const TOperationProgress& progress = {},
                      const TSampleStep& eachSample = {});

// folder/"Sound N.wav" for row N-1.
std::string SampleFileIn(const std::string& folder, int row);

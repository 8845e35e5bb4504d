#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BeforeImageKeeper.h"

// Inserts the audio of each sound file, in the order given, before the sample
// at row `before` (0-based; the sample count appends), in one rewrite; new
// samples get loop 0 and 1 as Add gives them. At the end of a back-to-back
// bank they are appended as Add appends, which leaves the same bank byte for
// byte. Every file is read and checked before the bank is locked, at its own
// rate or converted to `rate`. With `expected` (what the window shows), a
// bank whose index holds anything else is refused as changed. Returns the new
// records with `expected`, none without. A place the bank lacks is a
// TNoSuchSampleError.
std::vector<TIndexRecord> InsertSamples(const std::string& dataPath, int before,
                                        const std::vector<std::string>& soundPaths,
                                        const TOperationProgress& progress = {},
                                        const std::vector<TIndexRecord>* expected = nullptr,
                                        int32_t rate = kKeepFileRate, IBeforeImageKeeper* keeper = nullptr);

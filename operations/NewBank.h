#pragma once

#include <string>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BeforeImageKeeper.h"

// Makes (or remakes) the bank at dataPath with the sound's audio as its only
// sample; returns the record. The new files are written beside the old ones
// and put in place together, so a failure leaves an old bank as it was. What
// the change replaced goes to `keeper`, if given.
TIndexRecord NewBank(const std::string& dataPath, const std::string& wavPath,
                     const TOperationProgress& progress = {}, int32_t rate = kKeepFileRate,
                     IBeforeImageKeeper* keeper = nullptr);

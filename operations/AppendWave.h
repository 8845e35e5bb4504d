#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BeforeImageKeeper.h"

class TBankChange;

// Appends a WAV file's audio (as 16-bit mono) at the end of the bank's data
// file and its record (loop 0 and 1) at the end of the index; returns the
// record. The WAV is read and checked before the bank is locked; on a later
// failure both files are cut back to their old lengths. An index with a
// partial last record is refused. With `expected` (what the window shows),
// a bank whose index holds anything else is refused as changed. Any sound
// file is taken the same way (SoundSource.h), at its own rate or converted
// to `rate`. What the change replaced goes to `keeper`, if given.
TIndexRecord AppendWave(const std::string& dataPath, const std::string& wavPath,
                        const TOperationProgress& progress = {},
                        const std::vector<TIndexRecord>* expected = nullptr, int32_t rate = kKeepFileRate,
                        IBeforeImageKeeper* keeper = nullptr);

// Appends each sound's audio, in order, at the end of the bank's open files,
// inside `change`, in one append journaled as AppendWave's; returns their
// records, loop 0 and 1 each. Progress counts the sounds' bytes together.
std::vector<TIndexRecord> AppendSounds(const TBankChange& change, TFile& data, TFile& index,
                                       const std::vector<TSoundSource*>& sounds, const TOperationProgress& progress);

#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"
#include "operations/ChangeRequest.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"

class TBankChange;

// Appends the request's one sound file's audio (as 16-bit mono) at the end
// of the bank's data file and its record (loop 0 and 1) at the end of the
// index. Returns the bank's records after it with `Expected`, else the one
// record added. The file is read and checked before the bank is locked; on
// a later failure both files are cut back to their old lengths. An index
// with a partial last record is refused. Any sound file is taken the same
// way (SoundSource.h), at its own rate or converted to `Rate`.
std::vector<TIndexRecord> AppendWave(const TChangeRequest& request);

// Appends each sound's audio, in order, at the end of the bank's open files,
// inside `change`, in one append journaled as AppendWave's; returns their
// records, loop 0 and 1 each. Progress counts the sounds' bytes together.
std::vector<TIndexRecord> AppendSounds(const TBankChange& change, TFile& data, TFile& index,
                                       const std::vector<TSoundSource*>& sounds, const TOperationProgress& progress);

#pragma once
// What a committed change leaves of the bank as it was, handed to whoever
// keeps it (an undo history) instead of being deleted. The keeper is given to
// the change that hands it over (TBankChange); without one the old files and
// saved bytes are removed.

#include <cstdint>
#include <string>
#include <vector>

#include "transactions/Journal.h"

class TBankFiles;

class IBeforeImageKeeper {
public:
    virtual ~IBeforeImageKeeper() = default;
    // A rewrite is committed: the old version of the bank file `target` (a
    // path) now lies whole at `oldPath`, a hidden name of the bank; a keeper
    // that wants it renames it away, anything left there is removed. An
    // empty `oldPath`: the file did not exist before.
    virtual void KeepOldFile(const std::string& target, const std::string& oldPath) = 0;
    // Where an in-place change about to commit is to leave its journal,
    // which holds the old bytes it saved, instead of removing it: a hidden
    // name of the bank `files`, which the keeper then owns; empty, when it
    // keeps nothing of this change.
    virtual std::string NameForSavedBytes(const TBankFiles& files) = 0;
    // An in-place or append change is committed: `target` was `oldLength`
    // long and the old bytes of `regions` lie back to back in `savedPath`
    // from `savedAt` (the name NameForSavedBytes gave; empty when there are
    // none).
    virtual void KeepOldBytes(const std::string& target, const std::vector<TByteRange>& regions, int64_t oldLength,
                              const std::string& savedPath, int64_t savedAt) = 0;
};

#pragma once
// A change planned from what the window shows must not be applied to a bank
// that another program has changed since: the window's table is a view, the
// index on disk is the truth.

#include <span>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"

class TStaleBankError : public TBankError {
public:
    TStaleBankError() : TBankError({.Kind = TMessageKind::BankChangedElsewhere}) {}
};

// Raises TStaleBankError unless `records` (read inside the bank's lock) are
// exactly what the caller expected.
void RequireUnchanged(std::span<const TIndexRecord> records, std::span<const TIndexRecord> expected);

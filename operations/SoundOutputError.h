#pragma once
// The sound output could not play at all: no audio server, or one that
// refuses the sample's format. Its text says so and why.

#include <string>

#include "bank/BankError.h"

class TSoundOutputError : public TBankError {
public:
    explicit TSoundOutputError(const std::string& reason) : TBankError("No sound output: " + reason) {}
};

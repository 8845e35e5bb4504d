#pragma once
// The sound output could not play at all: no audio server, or one that
// refuses the sample's format. Its message says so and why.

#include <string>
#include <utility>

#include "bank/BankError.h"

class TSoundOutputError : public TBankError {
public:
    explicit TSoundOutputError(TMessage message) : TBankError(std::move(message)) {}
    // No sound output for the audio server's or the system's `reason`.
    explicit TSoundOutputError(std::string reason)
        : TBankError({.Kind = TMessageKind::NoSoundOutput, .Reason = std::move(reason)})
    {
    }
};

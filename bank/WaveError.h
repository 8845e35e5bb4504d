#pragma once
// A file that is not a WAV file this program can read. Its message says what
// is wrong with it; the path, filled in by whoever opened the file, lets a front
// end that deals with several files say which one it was.

#include <string>
#include <utility>

#include "bank/BankError.h"

class TWaveError : public TBankError {
public:
    explicit TWaveError(TMessage message, std::string path = {})
        : TBankError(std::move(message)),
          path_(std::move(path))
    {
    }
    // Empty when the WAV was parsed from bytes rather than opened by name.
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

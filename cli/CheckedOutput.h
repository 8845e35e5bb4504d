#pragma once
// Standard output that remembers why a write failed. A full disk or a closed
// pipe (with SIGPIPE ignored) must end the command with a failure and say so;
// an ostream only knows that something went wrong, and errno is long gone by
// the time the program looks.

#include <array>
#include <streambuf>
#include <string>

#include "system/NativeFiles.h"

class TCheckedOutputBuffer : public std::streambuf {
public:
    explicit TCheckedOutputBuffer(Native::THandle output);
    TCheckedOutputBuffer(const TCheckedOutputBuffer&) = delete;
    TCheckedOutputBuffer& operator=(const TCheckedOutputBuffer&) = delete;

    // The system's code for the first write that failed; 0 while all went well.
    int Error() const noexcept { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Drain();

    Native::THandle fd_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_;
};

// Flushes `buffer`; the text of its write failure in the system's words,
// "standard output: No space left on device", or empty when everything was written.
std::string OutputFailure(TCheckedOutputBuffer& buffer);

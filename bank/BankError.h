#pragma once
// Failures of bank commands. Every failure a command raises is one of these
// (or std::bad_alloc); the front ends turn them into text with FailureText().

#include <exception>
#include <stdexcept>
#include <string>

// A failure with a text of its own: a file that is not a usable WAV, a bank
// that would outgrow its 32-bit offsets, a sample that lies outside its file.
class TBankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed file step, carrying the code its text is chosen by.
class TIoError : public TBankError {
public:
    explicit TIoError(int code);
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// Codes of our own, next to the operating system's.
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
inline constexpr int NoSpace = 112;
inline constexpr int NegativeSeek = 131;
inline constexpr int DeviceError = 1117;
}  // namespace IoCode

// "File not found", "Invalid filename", ... "I/O error 1117".
std::string IoErrorText(int code);

// The text a front end shows for a failure, without the closing full stop.
std::string FailureText(const std::exception& failure);

// Adds a full stop unless the text is empty or ends in a character whose code
// is not above the full stop's (so "Done." and "Done!" stay as they are).
std::string WithFullStop(std::string text);

// Both of the above for the exception being handled; for use in catch blocks.
std::string CurrentFailureMessage();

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

// A failed file step, carrying the code its text is chosen by and the file
// it failed on (empty when no one file is to blame). A system error with no
// code of its own has the code IoCode::System and keeps its errno, shown
// with the system's own text.
class TIoError : public TBankError {
public:
    explicit TIoError(int code, std::string path = {});
    static TIoError FromSystem(int err, std::string path = {});

    int Code() const noexcept { return code_; }
    int SystemError() const noexcept { return systemError_; }
    const std::string& Path() const noexcept { return path_; }

private:
    TIoError(int code, int systemError, std::string path, const std::string& text);

    int code_;
    int systemError_ = 0;
    std::string path_;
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
// An operating-system error with no code of its own; never a number of the
// table above.
inline constexpr int System = -1;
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

// The file a failure names, if any: the path of a TIoError.
std::string FailurePath(const std::exception& failure);

// CurrentFailureMessage() with the file it failed on, for a terminal:
// "File not found: /snd/b.sdt."
std::string CurrentFailureMessageWithPath();

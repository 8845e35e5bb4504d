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

// What a failed file step is known by. The numbered codes are the ones
// other programs that read these banks report, with the same texts; System
// is an operating-system error with no code of its own, which keeps its
// errno and is shown with the system's text.
enum class TIoCode : int {
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    ReadBeyondEnd = 100,
    DiskFull = 101,
    InvalidNumericInput = 106,
    NoSpace = 112,
    NegativeSeek = 131,
    DeviceError = 1117,
    System = -1,
};

// IoCode::FileNotFound and so on.
namespace IoCode {
using enum TIoCode;
}

// A failed file step, carrying its code and the file it failed on (empty
// when no one file is to blame).
class TIoError : public TBankError {
public:
    explicit TIoError(TIoCode code, std::string path = {});
    static TIoError FromSystem(int err, std::string path = {});

    TIoCode Code() const noexcept { return code_; }
    int SystemError() const noexcept { return systemError_; }
    const std::string& Path() const noexcept { return path_; }

private:
    TIoError(TIoCode code, int systemError, std::string path, const std::string& text);

    TIoCode code_;
    int systemError_ = 0;
    std::string path_;
};

// "File not found", "Invalid filename", ... "I/O error 1117".
std::string IoErrorText(TIoCode code);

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

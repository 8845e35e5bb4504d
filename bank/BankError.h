#pragma once
// Failures of bank commands. Every failure a command raises is a TBankError
// (or std::bad_alloc): a TIoError naming its file, a TWaveError naming its
// sound file, or one with a message of its own (a stale table, no sound
// output, a journal that cannot be followed). Each carries its message
// (Message.h), which the front ends word their own way, and FailurePath()
// names the file. Two things that end a command are not failures and stand
// apart: a user's Cancel (TOperationCancelled) and a command line the CLI
// cannot parse (TUsageError).

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/Message.h"

// A failure with a message of its own (Message.h): a file that is not a usable WAV, a bank that would
// outgrow its 32-bit offsets, a sample that lies outside its file. Its what() is the message in English.
class TBankError : public std::runtime_error {
public:
    explicit TBankError(TMessage message);
    const TMessage& Message() const noexcept { return *message_; }

private:
    // Shared: copying an exception must not throw.
    std::shared_ptr<const TMessage> message_;
};

// What a failed file step is known by. The numbered codes are the ones
// other programs that read these banks report, with the same texts; System
// is an operating-system error with no code of its own, which keeps the
// system's code (errno, or a Windows error) and is shown with the system's text.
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
    // `code` for what the system refused with `err`, which is kept for front ends that show the system's
    // own reason.
    static TIoError FromSystem(TIoCode code, int err, std::string path);

    TIoCode Code() const noexcept { return code_; }
    // The code the system refused the step with (errno, or a Windows error); 0 when the program itself
    // found the fault.
    int SystemError() const noexcept { return systemError_; }
    const std::string& Path() const noexcept { return path_; }

private:
    TIoError(TIoCode code, int systemError, std::string path, std::string systemText);

    TIoCode code_;
    int systemError_ = 0;
    std::string path_;
};

// A path that names no regular file (a FIFO, a device, a socket): refused at
// once, before anything waits on it or reads it without end.
class TNotRegularFile : public TBankError {
public:
    explicit TNotRegularFile(std::string path);
    const std::string& Path() const noexcept { return path_; }

private:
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

// The file a failure is about, whichever kind of failure it is: the file an
// I/O step failed on (TIoError), the sound file that could not be used
// (TWaveError), or the path that names no regular file; empty when no one file is to blame. Front ends show it the
// same way for both: the command line as "FILE: reason", the window as the
// error box's second line.
std::string FailurePath(const std::exception& failure);

// CurrentFailureMessage() with the file it failed on, for a terminal:
// "File not found: /snd/b.sdt."
std::string CurrentFailureMessageWithPath();

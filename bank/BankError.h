#pragma once
// Failures of bank commands. Every failure a command raises is a TBankError
// (or std::bad_alloc): a TIoError naming its file, a TWaveError naming its
// sound file, or one with a text of its own (a stale table, no sound output,
// a journal that cannot be followed); the front ends turn them into text with
// FailureText() and name the file with FailurePath(). Two things that end a
// command are not failures and stand apart: a user's Cancel
// (TOperationCancelled) and a command line the CLI cannot parse (TUsageError).

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A text with parts put into it, such as the files it names: "%1" to "%9"
// in Shape stand for Parts[0] to Parts[8]. Kept apart so that a front end can
// word the shape in the user's language and put the same parts in.
struct TComposedText {
    std::string Shape;
    std::vector<std::string> Parts;
};

// The shape with its parts in it; a part's own text is not looked into again.
std::string ComposedText(const TComposedText& text);

// A failure with a text of its own: a file that is not a usable WAV, a bank
// that would outgrow its 32-bit offsets, a sample that lies outside its file.
class TBankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit TBankError(TComposedText text);
    // The shape and parts the text was made of; null for a text given whole.
    const TComposedText* Composed() const { return composed_.get(); }

private:
    // Shared: copying an exception must not throw.
    std::shared_ptr<const TComposedText> composed_;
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
    TIoError(TIoCode code, int systemError, std::string path, const std::string& text);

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

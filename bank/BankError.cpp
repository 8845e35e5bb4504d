#include "bank/BankError.h"

#include "bank/WaveError.h"
#include "system/NativeFiles.h"

#include <new>

TBankError::TBankError(TMessage message)
    : std::runtime_error(EnglishText(message)),
      message_(std::make_shared<const TMessage>(std::move(message)))
{
}

TIoError::TIoError(TIoCode code, std::string path) : TIoError(code, 0, std::move(path), {})
{
}

TIoError::TIoError(TIoCode code, int systemError, std::string path, std::string systemText)
    : TBankError({.Kind = TMessageKind::FileStepFailed,
                  .Numbers = {static_cast<int64_t>(code)},
                  .Reason = std::move(systemText)}),
      code_(code),
      systemError_(systemError),
      path_(std::move(path))
{
}

TIoError TIoError::FromSystem(int err, std::string path)
{
    return TIoError(IoCode::System, err, std::move(path), Native::ErrorText(err));
}

TIoError TIoError::FromSystem(TIoCode code, int err, std::string path)
{
    return code == IoCode::System ? FromSystem(err, std::move(path)) : TIoError(code, err, std::move(path), {});
}

std::string IoErrorText(TIoCode code)
{
    switch (code) {
    case IoCode::FileNotFound: return "File not found";
    case IoCode::PathNotFound: return "Invalid filename";
    case IoCode::TooManyOpenFiles: return "Too many open files";
    case IoCode::AccessDenied: return "File access denied";
    case IoCode::ReadBeyondEnd: return "Read beyond end of file";
    case IoCode::DiskFull: return "Disk full";
    case IoCode::InvalidNumericInput: return "Invalid numeric input";
    // Codes other programs show as a bare number; the reason goes beside it.
    case IoCode::NoSpace: return "I/O error 112: the disk is full";
    case IoCode::NegativeSeek: return "I/O error 131: a position before the start of the file";
    case IoCode::DeviceError: return "I/O error 1117: the device reported an error";
    default: return "I/O error " + std::to_string(static_cast<int>(code));
    }
}

TNotRegularFile::TNotRegularFile(std::string path)
    : TBankError({.Kind = TMessageKind::NotRegularFile}),
      path_(std::move(path))
{
}

std::string FailureText(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "Out of memory";
    return failure.what();
}

std::string WithFullStop(std::string text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

std::string CurrentFailureMessage()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return WithFullStop(FailureText(failure));
    } catch (...) {
        return "Unknown failure.";
    }
}

std::string FailurePath(const std::exception& failure)
{
    if (const auto* io = dynamic_cast<const TIoError*>(&failure))
        return io->Path();
    if (const auto* wave = dynamic_cast<const TWaveError*>(&failure))
        return wave->Path();
    if (const auto* special = dynamic_cast<const TNotRegularFile*>(&failure))
        return special->Path();
    return {};
}

std::string CurrentFailureMessageWithPath()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        const std::string path = FailurePath(failure);
        return WithFullStop(path.empty() ? FailureText(failure) : FailureText(failure) + ": " + path);
    } catch (...) {
        return "Unknown failure.";
    }
}

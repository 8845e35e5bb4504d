#include "cli/FailureReason.h"

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "cli/TerminalMessage.h"
#include "cli/TypedPaths.h"
#include "system/FilesystemPath.h"
#include "system/NativeFiles.h"

namespace {

std::string NameOf(const std::string& path)
{
    return Native::Utf8Of(Native::FsPath(path).filename());
}

// "b.raw: no index file b.sdt beside b.raw", or the data file's own absence.
std::string MissingIndexText(const std::string& bank)
{
    if (!KindOfFile(bank))
        return bank + ": " + Native::ErrorText(Native::ErrorOfKind(Native::TErrorKind::FileNotFound));
    return bank + ": no index file " + NameOf(IndexPathOf(bank)) + " beside " + NameOf(bank);
}

std::string ReasonOf(const TIoError& failure, const std::string& typedPath)
{
    const int err = failure.SystemError();
    // A full disk found without the system's code (a write the disk took only in part): the system's words.
    if (err == 0 && (failure.Code() == IoCode::DiskFull || failure.Code() == IoCode::NoSpace))
        return Native::ErrorText(Native::ErrorOfKind(Native::TErrorKind::NoSpace));
    if (err == 0)
        return FailureText(failure);
    // "No such file or directory" would blame the file a command is about to write, not its folder.
    if (failure.Code() == IoCode::PathNotFound && Native::IsMissing(err)) {
        const std::string folder = Native::Utf8Of(Native::FsPath(typedPath).parent_path());
        if (!folder.empty() && !KindOfFile(folder))
            return "there is no folder " + folder;
    }
    return Native::ErrorText(err);
}

}  // namespace

std::string FailureReasonFor(const std::exception& failure, const std::string& bank)
{
    const std::string path = FailurePath(failure);
    const std::string typed = path.empty() ? path : TypedPathOf(path);
    const auto about = [&](const std::string& reason) { return typed.empty() ? reason : typed + ": " + reason; };
    const auto* io = dynamic_cast<const TIoError*>(&failure);
    if (!io) {
        const auto* own = dynamic_cast<const TBankError*>(&failure);
        return about(own ? TerminalText(own->Message()) : FailureText(failure));
    }
    if (!bank.empty() && typed == IndexPathOf(bank) &&
        (io->Code() == IoCode::FileNotFound ||
         (io->Code() == IoCode::PathNotFound && Native::IsMissing(io->SystemError()))))
        return MissingIndexText(bank);
    return about(ReasonOf(*io, typed));
}

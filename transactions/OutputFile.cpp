#include "transactions/OutputFile.h"

#include <utility>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/FileStepSeam.h"
#include "system/NativeFiles.h"
#include "system/NativeProcess.h"
#include "transactions/OutputFolder.h"
#include "transactions/ProtectedOutput.h"

TOutputFile::TOutputFile(const std::string& path, const std::vector<std::string>& protectedFiles,
                         TOutputFolder* batch)
{
    // Looked up once: a batch asks for thousands of new names.
    const bool named = FileExists(path);
    if (path == "-")
        RefuseBankFileAsStandardOutput(protectedFiles);
    else if (batch)
        batch->Protected().RefuseAsOutput(path, named);
    else
        RefuseBankFileAsOutput(path, named, protectedFiles);

    FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
    if (path == "-") {
        Native::THandle fd = Native::kNoHandle;
        if (const Native::TError err =
                Native::Duplicate(Native::StandardHandle(Native::TStandardStream::Output), fd))
            throw IoErrorFromErrno(err, "standard output");
        file_ = TFile::FromHandle(fd, "standard output", true);
        inPlace_ = true;
        return;
    }
    Native::TFileFacts st;
    if (named && Native::FactsOfPath(path, true, st) == 0 && st.Kind != Native::TFileKind::Regular) {
        if (st.Kind == Native::TFileKind::Folder)
            throw TIoError::FromSystem(IoCode::AccessDenied, Native::ErrorOfKind(Native::TErrorKind::IsFolder), path);
        Native::TOpenRequest request;
        request.Access = Native::TAccess::Write;
        request.WaitForPeer = true;
        Native::THandle fd = Native::kNoHandle;
        if (const Native::TError err = Native::Open(path, request, fd))
            throw IoErrorFromErrno(err, path);
        file_ = TFile::FromHandle(fd, path, true);
        inPlace_ = true;
        return;
    }

    // A link to a file is followed, so the link stays a link.
    target_ = named ? ResolvedPath(path) : path;
    const std::string folder = FolderOf(target_);
    const std::string name = FileNameOf(target_);
    if (batch && batch->Is(folder))
        batch_ = batch;  // which has removed the dead writers' files already
    else
        RemoveDeadOutputWriters(folder, name);
    // An unnamed file is no one's to find until it has a name (PutInPlace holds it then).
    Native::THandle fd = Native::kNoHandle;
    if (Native::OpenUnnamedIn(folder, fd) == 0) {
        unnamed_ = true;
    } else {
        Native::TOpenRequest request;
        request.Access = Native::TAccess::ReadWrite;
        request.Create = Native::TCreate::New;
        for (int attempt = 0; fd == Native::kNoHandle; ++attempt) {
            tempPath_ = NewOutputTemporaryName(folder, name);
            const Native::TError err = Native::Open(tempPath_, request, fd);
            const bool taken = Native::ErrorKindOf(err, tempPath_) == Native::TErrorKind::AlreadyExists;
            if (err != 0 && (!taken || attempt == 100))
                throw IoErrorFromErrno(err, path);
            if (err != 0)
                continue;
            HoldWhileWriting(fd);
            if (!StillNamedBy(fd, tempPath_)) {
                Native::Close(fd);  // taken for a dead writer's before it was held
                fd = Native::kNoHandle;
            }
        }
    }
    file_ = TFile::FromHandle(fd, unnamed_ ? path : tempPath_, false);
    // A file flushed on its own is written out as it is written; the files of
    // a batch are started together when their group is flushed.
    if (!batch_)
        file_.WriteBehind();
}

TOutputFile::~TOutputFile()
{
    if (!committed_ && !tempPath_.empty())
        RemoveFileQuietly(tempPath_);
}

void TOutputFile::Commit()
{
    if (inPlace_) {
        file_.Close();
        committed_ = true;
        return;
    }
    TFinishedOutput finished{std::move(file_), target_, std::exchange(tempPath_, {})};
    committed_ = true;  // the temporary name is the finished output's now
    if (batch_) {
        batch_->Hold(std::move(finished));
        return;
    }
    try {
        finished.File.Flush();
    } catch (...) {
        DropQuietly(finished);
        throw;
    }
    PutInPlace(finished);
    try {
        FlushNamesIn(FolderOf(target_));
    } catch (const TIoError& failure) {
        throw TBankError(
            {.Kind = TMessageKind::FileNameNotConfirmed, .Paths = {target_}, .Reason = FailureText(failure)});
    }
}

#include "transactions/FinishedOutput.h"

#include <random>
#include <utility>
#include <vector>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/FileStepSeam.h"
#include "bank/HiddenNames.h"
#include "system/NativeFiles.h"
#include "system/NativeProcess.h"

std::string NewOutputTemporaryName(const std::string& folder, const std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return folder + "/" + HiddenStem(name) + "." + std::to_string(random() % 1000000000) + kOutputTemporarySuffix;
}

void HoldWhileWriting(Native::THandle fd)
{
    Native::TryLock(fd, Native::TLockKind::Exclusive);
}

void RemoveDeadOutputWriters(const std::string& folder, const std::string& name)
{
    std::vector<std::string> names;
    if (Native::ListFolder(folder, names) != 0)
        return;
    std::vector<std::string> stale;
    for (const std::string& entry : names)
        if (name.empty() ? IsNumberedHiddenName(entry, kOutputTemporarySuffix)
                         : IsNumberedHiddenNameOf(entry, name, kOutputTemporarySuffix))
            stale.push_back(folder + "/" + entry);
    Native::TOpenRequest request;
    request.NoFollow = true;
    for (const std::string& path : stale) {
        Native::THandle fd = Native::kNoHandle;
        if (Native::Open(path, request, fd) != 0)
            continue;
        Native::TFileFacts st;
        if (Native::FactsOf(fd, st) == 0 && st.Kind == Native::TFileKind::Regular &&
            st.Owner == Native::EffectiveUser() && Native::TryLock(fd, Native::TLockKind::Exclusive) == 0) {
            // Windows removes a name only once every handle on it is closed.
            Native::Close(std::exchange(fd, Native::kNoHandle));
            RemoveFileQuietly(path);
        }
        Native::Close(fd);
    }
}

void PutInPlace(TFinishedOutput& output)
{
    try {
        if (output.TemporaryPath.empty()) {
            FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
            // A new name: the complete file takes it in one step (most outputs, every file of a batch
            // into a new folder), without a temporary name and a rename.
            const Native::TError err = Native::NameUnnamed(output.File.Handle(), output.Target);
            if (err == 0) {
                try {
                    output.File.Close();
                } catch (...) {
                    RemoveFileQuietly(output.Target);
                    throw;
                }
                return;
            }
            if (Native::ErrorKindOf(err, output.Target) != Native::TErrorKind::AlreadyExists)
                throw IoErrorFromErrno(err, output.Target);
        }
        Native::TFileFacts st;
        if (Native::FactsOfPath(output.Target, true, st) == 0)
            output.File.SetMode(st.Mode);
        if (output.TemporaryPath.empty()) {
            // An unnamed file gets a name only now, complete, for the instant before the rename; held,
            // so that no other writer takes it for a dead one's.
            FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
            HoldWhileWriting(output.File.Descriptor());
            const std::string name = NewOutputTemporaryName(FolderOf(output.Target), FileNameOf(output.Target));
            if (const Native::TError err = Native::NameUnnamed(output.File.Handle(), name))
                throw IoErrorFromErrno(err, output.Target);
            output.TemporaryPath = name;
        }
        output.File.Close();
        RenameFile(output.TemporaryPath, output.Target);
    } catch (...) {
        DropQuietly(output);
        throw;
    }
}

void FlushNamesIn(const std::string& folder)
{
    try {
        SyncFolder(folder + "/.");
    } catch (const TIoError& failure) {
        if (failure.Code() != IoCode::AccessDenied)
            throw;
    }
}

void DropQuietly(TFinishedOutput& output)
{
    if (!output.TemporaryPath.empty())
        RemoveFileQuietly(std::exchange(output.TemporaryPath, {}));
    output.File = TFile();
}

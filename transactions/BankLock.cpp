#include "transactions/BankLock.h"

#include <atomic>
#include <thread>
#include <utility>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "system/NativeFiles.h"

namespace {

using Native::TErrorKind;

std::atomic<long long> longestWaitMs{30'000};
std::atomic<TLockWaitNotice> waitNotice{nullptr};
constexpr auto kNoticeAfter = std::chrono::seconds(1);

// A lock file this program did not make (a link, a folder, a FIFO) is named, not taken.
void RefuseOddLockFile(const std::string& path, const std::string& dataPath, Native::THandle fd)
{
    Native::TFileFacts st;
    if ((fd != Native::kNoHandle ? Native::FactsOf(fd, st) : Native::FactsOfPath(path, false, st)) != 0 ||
        st.Kind == Native::TFileKind::Regular)
        return;
    Native::Close(fd);
    const TMessageKind odd = st.Kind == Native::TFileKind::Link     ? TMessageKind::LockFileIsLink
                             : st.Kind == Native::TFileKind::Folder ? TMessageKind::LockFileIsFolder
                                                                    : TMessageKind::LockFileIsOdd;
    throw TBankError({.Kind = odd, .Paths = {path, dataPath}});
}

// The lock file, opened for locking; kNoHandle when the folder cannot hold one and
// a reader may go on without it.
Native::THandle OpenLockFile(const std::string& path, TLockMode mode, const std::string& dataPath)
{
    Native::TOpenRequest request;
    request.Access = Native::TAccess::ReadWrite;
    request.Create = Native::TCreate::IfMissing;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    const Native::TError createError = Native::Open(path, request, fd);
    if (createError == 0) {
        RefuseOddLockFile(path, dataPath, fd);
        return fd;
    }
    if (Native::ErrorKindOf(createError, path) == TErrorKind::AccessDenied) {
        // Someone else's lock file may still be opened for reading; a lock needs no more.
        request.Access = Native::TAccess::Read;
        request.Create = Native::TCreate::No;
        const Native::TError openError = Native::Open(path, request, fd);
        if (openError == 0) {
            RefuseOddLockFile(path, dataPath, fd);
            return fd;
        }
        if (Native::IsMissing(openError) && mode == TLockMode::Shared)
            return Native::kNoHandle;
    }
    // A missing folder is the bank's problem, not its lock file's.
    if (Native::IsMissing(createError) || createError == Native::ErrorOfKind(TErrorKind::PathNotFound))
        throw IoErrorFromErrno(createError, dataPath);
    RefuseOddLockFile(path, dataPath, Native::kNoHandle);
    throw IoErrorFromErrno(createError, path);
}

}  // namespace

void SetLockWaitNotice(TLockWaitNotice notice)
{
    waitNotice = notice;
}

void SetLongestLockWait(std::chrono::milliseconds wait)
{
    longestWaitMs = wait.count();
}

TBankError WaitedTooLong(const TBankFiles& files)
{
    return TBankError({.Kind = TMessageKind::BankBeingChanged,
                       .Paths = {files.DataPath()},
                       .Numbers = {static_cast<int64_t>(LongestLockWait().count() / 1000)}});
}

std::chrono::milliseconds LongestLockWait()
{
    return std::chrono::milliseconds(longestWaitMs.load());
}

TBankLock::TBankLock(const TBankFiles& files, TLockMode mode) : path_(files.LockPath()), mode_(mode)
{
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + LongestLockWait();
    bool noticed = false;
    const Native::TLockKind kind = mode == TLockMode::Shared ? Native::TLockKind::Shared : Native::TLockKind::Exclusive;
    for (;;) {
        const Native::THandle fd = OpenLockFile(path_, mode, files.DataPath());
        if (fd == Native::kNoHandle)
            return;  // a reader in a folder no one can change
        while (const Native::TError err = Native::TryLock(fd, kind)) {
            if (Native::ErrorKindOf(err) != TErrorKind::LockHeld) {
                Native::Close(fd);
                throw IoErrorFromErrno(err, path_);
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                Native::Close(fd);
                throw WaitedTooLong(files);
            }
            if (!noticed && std::chrono::steady_clock::now() > start + kNoticeAfter) {
                noticed = true;
                if (const TLockWaitNotice notice = waitNotice.load())
                    notice(files.DataPath());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (StillNamedBy(fd, path_)) {
            fd_ = fd;
            return;
        }
        Native::Close(fd);
    }
}

TBankLock::TBankLock(TBankLock&& other) noexcept
    : path_(std::move(other.path_)), mode_(other.mode_), fd_(std::exchange(other.fd_, Native::kNoHandle))
{
}

TBankLock::~TBankLock()
{
    Release();
}

bool TBankLock::TryExclusive() noexcept
{
    if (fd_ != Native::kNoHandle && mode_ == TLockMode::Shared &&
        Native::TryLock(fd_, Native::TLockKind::Exclusive) == 0)
        mode_ = TLockMode::Exclusive;
    return fd_ != Native::kNoHandle && mode_ == TLockMode::Exclusive;
}

void TBankLock::Release() noexcept
{
    if (fd_ == Native::kNoHandle)
        return;
    // Only a sole holder may remove the file: a reader tries to become one.
    if (TryExclusive())
        Native::Remove(path_);
    Native::Close(std::exchange(fd_, Native::kNoHandle));
}

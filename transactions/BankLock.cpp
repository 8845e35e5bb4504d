#include "transactions/BankLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <utility>

#include "bank/BankError.h"
#include "bank/FileSteps.h"

namespace {

std::atomic<long long> longestWaitMs{30'000};
std::atomic<TLockWaitNotice> waitNotice{nullptr};
constexpr auto kNoticeAfter = std::chrono::seconds(1);

bool CannotWriteFolder(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

// The lock file, opened for locking; -1 when the folder cannot hold one and
// a reader may go on without it.
// A lock file this program did not make (a link, a folder, a FIFO) is named, not taken.
void RefuseOddLockFile(const std::string& path, const std::string& dataPath, int fd)
{
    struct stat st {};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::lstat(path.c_str(), &st)) != 0 || S_ISREG(st.st_mode))
        return;
    if (fd >= 0)
        ::close(fd);
    throw TBankError("The lock file " + path + " of the bank " + dataPath + " is " +
                     (S_ISLNK(st.st_mode)       ? "a symbolic link"
                          : S_ISDIR(st.st_mode) ? "a folder"
                                                : "not a regular file") +
                     ", which this program never makes; remove it, then try again");
}

int OpenLockFile(const std::string& path, TLockMode mode, const std::string& dataPath)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0) {
        RefuseOddLockFile(path, dataPath, fd);
        return fd;
    }
    const int createError = errno;
    if (CannotWriteFolder(createError)) {
        // Someone else's lock file may still be opened for reading; flock needs no more.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            RefuseOddLockFile(path, dataPath, fd);
            return fd;
        }
        if (errno == ENOENT && mode == TLockMode::Shared)
            return -1;
    }
    // A missing folder is the bank's problem, not its lock file's.
    if (createError == ENOENT || createError == ENOTDIR)
        throw IoErrorFromErrno(createError, dataPath);
    RefuseOddLockFile(path, dataPath, -1);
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
    return TBankError("The bank " + files.DataPath() + " is being changed by another program (waited " +
                      std::to_string(LongestLockWait().count() / 1000) + " s for it to finish)");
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
    const int operation = (mode == TLockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    for (;;) {
        const int fd = OpenLockFile(path_, mode, files.DataPath());
        if (fd < 0)
            return;  // a reader in a folder no one can change
        while (::flock(fd, operation) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                const int err = errno;
                ::close(fd);
                throw IoErrorFromErrno(err, path_);
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                ::close(fd);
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
        ::close(fd);
    }
}

TBankLock::TBankLock(TBankLock&& other) noexcept
    : path_(std::move(other.path_)), mode_(other.mode_), fd_(std::exchange(other.fd_, -1))
{
}

TBankLock::~TBankLock()
{
    Release();
}

bool TBankLock::TryExclusive() noexcept
{
    if (fd_ >= 0 && mode_ == TLockMode::Shared && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        mode_ = TLockMode::Exclusive;
    return fd_ >= 0 && mode_ == TLockMode::Exclusive;
}

void TBankLock::Release() noexcept
{
    if (fd_ < 0)
        return;
    // Only a sole holder may remove the file: a reader tries to become one.
    if (TryExclusive())
        ::unlink(path_.c_str());
    ::close(std::exchange(fd_, -1));
}

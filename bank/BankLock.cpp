#include "BankLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "BankError.h"
#include "FileSteps.h"
#include "SafeRewrite.h"

namespace {

constexpr auto kLongestWait = std::chrono::seconds(30);

int OpenFolderOf(const std::string& dataPath)
{
    return ::open(FolderOf(ResolvedPath(dataPath)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// True when this process now holds the lock, or the folder cannot be locked.
bool TryLock(int fd)
{
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    return errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace

TBankChange::TBankChange(const std::string& dataPath) : folderFd_(OpenFolderOf(dataPath))
{
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (!TryLock(folderFd_)) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::close(folderFd_);
            throw TBankError("Another command is still changing a bank in this folder");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    try {
        RepairInterruptedChange(dataPath);
    } catch (...) {
        if (folderFd_ >= 0)
            ::close(folderFd_);
        throw;
    }
}

TBankChange::~TBankChange()
{
    if (folderFd_ >= 0)
        ::close(folderFd_);  // releases the lock
}

void RecoverInterruptedCommit(const std::string& dataPath)
{
    const int fd = OpenFolderOf(dataPath);
    if (TryLock(fd)) {
        try {
            RepairInterruptedChange(dataPath);
        } catch (...) {
            if (fd >= 0)
                ::close(fd);
            throw;
        }
    }
    if (fd >= 0)
        ::close(fd);
}

/*
 * Takes an exclusive lock on the bank's folder and repairs an interrupted change while holding it.
 * A change polls until it gets the lock or gives up, then keeps the descriptor until its
 * destructor closes it. A reader tries once and skips the repair if the lock is taken.
 */
#include "BankLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "BankError.h"
#include "FileSteps.h"
#include "SafeRewrite.h"

namespace {

constexpr auto kLongestWait = std::chrono::seconds(30);

// The bank's folder, open for locking; closing it releases the lock.
class TFolder {
public:
    explicit TFolder(const std::string& dataPath)
        : fd_(::open(FolderOf(ResolvedPath(dataPath)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~TFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    // Leaves -1 behind, so that the destructor does not close the descriptor and drop the lock.
    int Release() { return std::exchange(fd_, -1); }

    // True when this process now holds the lock, or the folder cannot be locked.
    bool TryLock() const
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Only a lock held elsewhere or an interrupted call is worth another try.
        return errno != EWOULDBLOCK && errno != EINTR;
    }

private:
    int fd_;
};

}  // namespace

TBankChange::TBankChange(const std::string& dataPath)
{
    TFolder folder(dataPath);
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (!folder.TryLock()) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw TBankError("Another command is still changing a bank in this folder");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Repair comes before Release(): if it throws, ~TBankChange() does not run, and the folder
    // object still closes the descriptor.
    RepairInterruptedChange(dataPath);
    folderFd_ = folder.Release();
}

TBankChange::~TBankChange()
{
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

void RecoverInterruptedCommit(const std::string& dataPath)
{
    const TFolder folder(dataPath);
    if (folder.TryLock())
        RepairInterruptedChange(dataPath);
}

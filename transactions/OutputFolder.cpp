#include "transactions/OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "bank/HiddenNames.h"

void RemoveDeadOutputWriters(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (name.empty() ? IsNumberedHiddenName(entry->d_name, kOutputTemporarySuffix)
                         : IsNumberedHiddenNameOf(entry->d_name, name, kOutputTemporarySuffix))
            stale.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    for (const std::string& path : stale) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveFileQuietly(path);
        ::close(fd);
    }
}

TOutputFolder::TOutputFolder(const std::string& folder) : path_(folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        throw IoErrorFromErrno(errno, folder);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    RemoveDeadOutputWriters(folder, {});
}

TOutputFolder::~TOutputFolder()
{
    if (held_.empty())
        return;
    try {
        Sync();
    } catch (...) {
        // The failure that stopped the batch is the one to report.
    }
}

bool TOutputFolder::Is(const std::string& folder) const
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void TOutputFolder::Hold(TFinishedOutput output)
{
    heldBytes_ += output.File.Position();
    held_.push_back(std::move(output));
}

void TOutputFolder::Sync()
{
    if (held_.empty())
        return;
    std::vector<TFinishedOutput> group = std::move(held_);
    held_.clear();
    heldBytes_ = 0;
    // The whole group is started on its way first, so that the flushes that
    // follow find their bytes written, and the first of them commits the
    // disk's journal for all: each later one costs a cache flush, not a commit.
    for (TFinishedOutput& output : group)
        output.File.StartWritingOut();
    std::size_t flushed = 0;
    std::exception_ptr failure;
    if (group.size() >= kFlushFilesystemFrom)
        try {
            group.front().File.FlushFilesystem();
            flushed = group.size();
        } catch (...) {
            // Each file's own flush below says which one, if any, could not be written.
        }
    try {
        for (; flushed < group.size(); ++flushed)
            group[flushed].File.Flush();
    } catch (...) {
        failure = std::current_exception();
    }
    std::size_t named = 0;
    try {
        for (; named < flushed; ++named)
            PutInPlace(group[named]);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    for (std::size_t k = named; k < group.size(); ++k)
        DropQuietly(group[k]);
    if (named > 0)
        SyncFolderQuietly(path_ + "/.");
    if (failure)
        std::rethrow_exception(failure);
}

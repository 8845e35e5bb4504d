#include "transactions/OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Half the open files the process may have beyond those it is likely to hold
// already, within [kFlushFilesystemFrom, kLargestGroup].
std::size_t GroupSizeAllowed()
{
    constexpr rlim_t kOtherFiles = 64;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return TOutputFolder::kLargestGroup;
    const rlim_t spare = limit.rlim_cur > kOtherFiles ? (limit.rlim_cur - kOtherFiles) / 2 : 0;
    return static_cast<std::size_t>(
        std::clamp<rlim_t>(spare, TOutputFolder::kFlushFilesystemFrom, TOutputFolder::kLargestGroup));
}

}  // namespace

TOutputFolder::TOutputFolder(const std::string& folder) : path_(folder), groupSize_(GroupSizeAllowed())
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
    if (held_.empty() && !namesUnflushed_)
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

void TOutputFolder::FlushGroup()
{
    if (held_.empty())
        return;
    std::vector<TFinishedOutput> group = std::move(held_);
    held_.clear();
    heldBytes_ = 0;
    std::size_t flushed = 0;
    std::exception_ptr failure;
    // A large group at once: the filesystem's flush starts every file's
    // writes itself, and commits the disk's journal once for all. So is the
    // last, smaller group of a batch whose groups were flushed so: what else
    // the filesystem held was flushed with the first.
    if (group.size() >= kFlushFilesystemFrom || flushedFilesystem_)
        try {
            group.front().File.FlushFilesystem();
            flushed = group.size();
            flushedFilesystem_ = true;
        } catch (...) {
            // Each file's own flush below says which one, if any, could not be written.
        }
    // File by file: the whole group is started on its way first, so that the
    // flushes that follow find their bytes written, and the first of them
    // commits the disk's journal for all: each later one costs a cache flush,
    // not a commit.
    if (flushed < group.size())
        for (TFinishedOutput& output : group)
            output.File.StartWritingOut();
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
        namesUnflushed_ = true;
    if (failure)
        std::rethrow_exception(failure);
}

void TOutputFolder::Sync()
{
    std::exception_ptr failure;
    try {
        FlushGroup();
    } catch (...) {
        failure = std::current_exception();
    }
    if (namesUnflushed_) {
        SyncFolderQuietly(path_ + "/.");
        namesUnflushed_ = false;
    }
    if (failure)
        std::rethrow_exception(failure);
}

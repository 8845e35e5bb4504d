#include "transactions/OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (unsynced_)
        SyncFolderQuietly(path_ + "/.");
}

bool TOutputFolder::Is(const std::string& folder) const
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void TOutputFolder::Sync()
{
    if (!unsynced_)
        return;
    SyncFolderQuietly(path_ + "/.");
    unsynced_ = false;
}

#include "transactions/OwnerMark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "bank/FileSteps.h"

namespace {

std::string NewOwner()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

TOwnerMark::TOwnerMark(const TBankFiles& files)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        owner_ = NewOwner();
        path_ = files.PathOf(files.OwnerMarkName(owner_));
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw IoErrorFromErrno(errno, path_);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamedBy(fd, path_)) {
            fd_ = fd;
            return;
        }
        ::close(fd);  // taken for a dead owner's and removed before it was locked: another name
    }
    throw TIoError::FromSystem(EEXIST, path_);
}

TOwnerMark::~TOwnerMark()
{
    ::unlink(path_.c_str());
    ::close(fd_);
}

bool MarkHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;  // one that cannot be looked at is not taken for dead
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

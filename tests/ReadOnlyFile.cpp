#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

TReadOnlyFile::TReadOnlyFile(std::string path) : path_(std::move(path))
{
    ::chmod(path_.c_str(), 0444);
    if (::access(path_.c_str(), W_OK) == 0)
        immutable_ = SetImmutable(path_, true);
}

TReadOnlyFile::~TReadOnlyFile()
{
    if (immutable_)
        SetImmutable(path_, false);
    ::chmod(path_.c_str(), 0644);
}

bool TReadOnlyFile::Usable() const
{
    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd < 0;
}


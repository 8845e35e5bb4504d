#include "ScratchFilesystem.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

struct statvfs StatOf(const std::string& path)
{
    struct statvfs st {};
    ::statvfs(path.c_str(), &st);
    return st;
}

}  // namespace

TScratchFilesystem::TScratchFilesystem(const std::string& options)
{
    if (::mount("tmpfs", Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        mounted_ = true;
    else
        failure_ = "cannot mount a tmpfs (" + options + "): " + std::strerror(errno);
}

TScratchFilesystem::~TScratchFilesystem()
{
    // Lazily, so that a file a failed test left open cannot keep it mounted.
    if (mounted_)
        ::umount2(Path().c_str(), MNT_DETACH);
}

bool TScratchFilesystem::RemountReadOnly()
{
    if (::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
        return true;
    failure_ = std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
    return false;
}

int64_t TScratchFilesystem::BlockSize() const
{
    return static_cast<int64_t>(StatOf(Path()).f_frsize);
}

int64_t TScratchFilesystem::FreeBlocks() const
{
    return static_cast<int64_t>(StatOf(Path()).f_bavail);
}

int64_t TScratchFilesystem::FreeInodes() const
{
    return static_cast<int64_t>(StatOf(Path()).f_favail);
}

void TScratchFilesystem::RemoveAllFiles() const
{
    for (const std::string& name : Names())
        std::filesystem::remove_all(*this / name);
}

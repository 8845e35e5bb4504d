#include "transactions/FreedAfterExit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "bank/FileSteps.h"

namespace {

bool holdOldFiles = false;

std::vector<int>& HeldFiles()
{
    static std::vector<int> held;
    return held;
}

// In the child, between fork and _exit: system calls only, no allocation.
// Closes every descriptor but the sorted `keep` ones.
void CloseAllBut(const std::vector<int>& keep)
{
    unsigned next = 0;
    for (const int fd : keep) {
        if (static_cast<unsigned>(fd) > next)
            ::close_range(next, static_cast<unsigned>(fd) - 1, 0);
        next = static_cast<unsigned>(fd) + 1;
    }
    ::close_range(next, UINT_MAX, 0);
}

}  // namespace

void FreeOldFilesAfterExit()
{
    holdOldFiles = true;
}

void RemoveOldFileQuietly(const std::string& path)
{
    if (holdOldFiles) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0)
            HeldFiles().push_back(fd);
    }
    RemoveFileQuietly(path);
}

void ReleaseOldFiles()
{
    std::vector<int>& held = HeldFiles();
    if (held.empty())
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        std::vector<int> keep = held;
        keep.push_back(ends[0]);
        std::sort(keep.begin(), keep.end());
        const pid_t child = ::fork();
        if (child == 0) {
            // Nothing of the parent's but the old files and the pipe's reading end:
            // no output, no lock, so no one waits for this process.
            CloseAllBut(keep);
            char byte;
            // The read ends when the parent has ended and its writing end with it.
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            for (const int fd : held)
                ::close(fd);  // the last holder: the blocks are freed here
            ::_exit(0);
        }
        ::close(ends[0]);
        // ends[1] stays open until this process ends: that is the child's signal.
    }
    for (const int fd : held)
        ::close(fd);
    held.clear();
}

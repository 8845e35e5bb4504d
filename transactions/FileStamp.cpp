#include "transactions/FileStamp.h"

#include <sys/stat.h>

#include <cerrno>

#include "bank/FileSteps.h"

std::optional<TFileStamp> StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw IoErrorFromErrno(errno, path);
    }
    const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return TFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size,
                      ns(st.st_mtim), ns(st.st_ctim)};
}

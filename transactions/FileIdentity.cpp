#include "transactions/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "bank/FileSteps.h"

namespace {

constexpr int64_t kWindow = 64 * 1024;

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& path, int64_t length)
{
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw IoErrorFromErrno(errno, path);
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        throw IoErrorFromErrno(errno, path);
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    if (length < 0)
        length = st.st_size;
    if (st.st_size < length)
        return std::nullopt;

    TFileIdentity identity{length, Fnv1a(&length, sizeof length)};
    // Not cleared first: on a machine where each new page costs tens of microseconds, that is most of the cost.
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(kWindow));
    const auto hashRange = [&](int64_t from, int64_t count) {
        int64_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(file.Get(), block.get(), static_cast<std::size_t>(count - done), from + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw IoErrorFromErrno(errno, path);
            if (n == 0)
                throw TIoError(IoCode::ReadBeyondEnd, path);
            identity.Fingerprint = Fnv1a(block.get(), static_cast<std::size_t>(n), identity.Fingerprint);
            done += n;
        }
    };
    const int64_t head = std::min(length, kWindow);
    hashRange(0, head);
    const int64_t tailStart = std::max(head, length - kWindow);
    hashRange(tailStart, length - tailStart);
    return identity;
}

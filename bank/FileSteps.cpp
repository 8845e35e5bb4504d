#include "bank/FileSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileStepSeam.h"
#include "bank/HiddenNames.h"

using FileStepSeam::TStepKind;
using FileStepSeam::Enter;

namespace {

constexpr int64_t kCopyBlock = 1 << 20;

bool FolderExists(const std::string& path)
{
    struct stat st {};
    const std::string folder = FolderOf(path);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Starts writing bytes just written to the disk without waiting for them;
// only a hint, so a failure is no failure.
void StartWriteback(int fd, int64_t offset, int64_t count)
{
    if (count > 0)
        ::sync_file_range(fd, offset, count, SYNC_FILE_RANGE_WRITE);
}

template <typename Call>
auto RetryOnInterrupt(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

TIoCode IoCodeFromErrno(int err, const std::string& path)
{
    switch (err) {
    case ENOENT: return FolderExists(path) ? IoCode::FileNotFound : IoCode::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return IoCode::PathNotFound;
    case EMFILE:
    case ENFILE: return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return IoCode::AccessDenied;
    case ENOSPC:
    case EDQUOT: return IoCode::NoSpace;
    case EIO: return IoCode::DeviceError;
    default: return IoCode::System;
    }
}

TIoError IoErrorFromErrno(int err, const std::string& path)
{
    return TIoError::FromSystem(IoCodeFromErrno(err, path), err, path);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

TFile::TFile(TFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      namedInErrors_(std::move(other.namedInErrors_)),
      position_(other.position_),
      writeBehind_(other.writeBehind_),
      stream_(other.stream_)
{
}

TFile& TFile::operator=(TFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        namedInErrors_ = std::move(other.namedInErrors_);
        position_ = other.position_;
        writeBehind_ = other.writeBehind_;
        stream_ = other.stream_;
    }
    return *this;
}

TFile::~TFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TFile::Fail(int err) const
{
    throw IoErrorFromErrno(err, NamedInErrors());
}

TFile TFile::OpenExisting(const std::string& path, TFileAccess access)
{
    Enter(TStepKind::Other);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int flags = (access == TFileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    const int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), flags); });
    if (fd < 0)
        throw IoErrorFromErrno(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            throw TIoError::FromSystem(IoCode::AccessDenied, EISDIR, path);
        throw TNotRegularFile(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return TFile(fd, path);
}

TFile TFile::Create(const std::string& path)
{
    Enter(TStepKind::Other);
    const int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); });
    if (fd < 0)
        throw IoErrorFromErrno(errno, path);
    return TFile(fd, path);
}

TFile TFile::CreateTemporaryBeside(const std::string& target, unsigned mode)
{
    Enter(TStepKind::Other);
    const std::string folder = FolderOf(target);
    const std::string stem = HiddenStem(target.substr(target.find_last_of('/') + 1));
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + stem + "." + std::to_string(random() % 1000000000) + ".tmp";
        const int fd = RetryOnInterrupt(
            [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode)); });
        if (fd >= 0) {
            TFile file(fd, path);
            file.writeBehind_ = true;
            // A failure names the file this one becomes: the temporary name means nothing to a user.
            file.namedInErrors_ = target;
            return file;
        }
        if (errno != EEXIST)
            throw IoErrorFromErrno(errno, path);
    }
    throw TIoError::FromSystem(EEXIST, target);
}

int64_t TFile::Size()
{
    Enter(TStepKind::Other);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        Fail(errno);
    return st.st_size;
}

TFileVersion TFile::Version()
{
    Enter(TStepKind::Other);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        Fail(errno);
    const auto ns = [](const auto& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size, ns(st.st_mtim),
            ns(st.st_ctim)};
}

bool TFile::AtEnd()
{
    return position_ >= Size();
}

void TFile::Seek(int64_t position)
{
    Enter(TStepKind::Other);
    if (position < 0)
        throw TIoError(IoCode::NegativeSeek, NamedInErrors());
    position_ = position;
}

void TFile::ReadExactly(void* buffer, int64_t count)
{
    Enter(TStepKind::Other);
    if (count < 0)
        throw TIoError(IoCode::NegativeSeek, NamedInErrors());
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const auto chunk = static_cast<size_t>(std::min<int64_t>(count - done, INT_MAX / 2));
        const ssize_t n = RetryOnInterrupt([&] { return ::pread(fd_, out + done, chunk, position_ + done); });
        if (n < 0)
            Fail(errno);
        if (n == 0)
            break;
        done += n;
    }
    position_ += done;
    if (done < count)
        throw TIoError(IoCode::ReadBeyondEnd, NamedInErrors());
}

void TFile::WriteExactly(const void* buffer, int64_t count)
{
    const int64_t shortAt = Enter(TStepKind::Write, count);
    const int64_t wanted = shortAt >= 0 ? shortAt : count;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < wanted) {
        const auto chunk = static_cast<size_t>(std::min<int64_t>(wanted - done, INT_MAX / 2));
        const ssize_t n = RetryOnInterrupt([&] {
            return stream_ ? ::write(fd_, in + done, chunk) : ::pwrite(fd_, in + done, chunk, position_ + done);
        });
        if (n < 0)
            Fail(errno);
        if (n == 0)
            break;
        done += n;
    }
    if (writeBehind_ && !stream_)
        StartWriteback(fd_, position_, done);
    position_ += done;
    if (done < count)
        throw TIoError(IoCode::DiskFull, NamedInErrors());
}

void TFile::Truncate(int64_t length)
{
    Enter(TStepKind::Other);
    if (RetryOnInterrupt([&] { return ::ftruncate(fd_, length); }) != 0)
        Fail(errno);
}

void TFile::Reserve(int64_t length)
{
    if (fd_ >= 0 && !stream_ && length > 0)
        RetryOnInterrupt([&] { return ::fallocate(fd_, 0, 0, length); });
}

void TFile::StartWritingOut()
{
    if (fd_ >= 0 && !stream_)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TFile::FlushFilesystem()
{
    Enter(TStepKind::Other);
    if (RetryOnInterrupt([&] { return ::syncfs(fd_); }) != 0)
        Fail(errno);
}

void TFile::Flush()
{
    Enter(TStepKind::Other);
    if (RetryOnInterrupt([&] { return ::fsync(fd_); }) != 0)
        Fail(errno);
}

void TFile::FlushData()
{
    Enter(TStepKind::Other);
    if (RetryOnInterrupt([&] { return ::fdatasync(fd_); }) != 0)
        Fail(errno);
}

TFile TFile::FromDescriptor(int fd, std::string path, bool stream)
{
    TFile file(fd, std::move(path));
    file.stream_ = stream;
    return file;
}

void TFile::SetMode(unsigned mode)
{
    Enter(TStepKind::Other);
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0)
        Fail(errno);
}

void TFile::Close()
{
    const int fd = std::exchange(fd_, -1);
    if (fd < 0)
        return;
    try {
        Enter(TStepKind::Other);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR)
        Fail(errno);
}

void CopyBytes(TFile& from, int64_t fromOffset, TFile& to, int64_t count, const TProgressFn& progress)
{
    const int64_t shortAt = Enter(TStepKind::Write, count);
    if (count < 0 || fromOffset < 0)
        throw TIoError(IoCode::NegativeSeek, from.NamedInErrors());
    const int64_t wanted = shortAt >= 0 ? shortAt : count;
    int64_t done = 0;
    // A pipe or device takes its bytes in order, through write().
    bool inKernel = !to.stream_;
    std::unique_ptr<uint8_t[]> block;
    while (done < wanted) {
        const int64_t chunk = std::min<int64_t>(wanted - done, inKernel ? (64 << 20) : kCopyBlock);
        ssize_t n = -1;
        if (inKernel) {
            loff_t in = fromOffset + done;
            loff_t out = to.Position() + done;
            n = RetryOnInterrupt([&] {
                return ::copy_file_range(from.Descriptor(), &in, to.Descriptor(), &out, static_cast<size_t>(chunk), 0);
            });
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                          errno == EBADF || errno == ETXTBSY)) {
                inKernel = false;
                continue;
            }
            if (n < 0)
                throw IoErrorFromErrno(errno, to.NamedInErrors());
            if (n == 0)
                break;  // the source ended
        } else {
            if (!block)
                block = std::make_unique<uint8_t[]>(kCopyBlock);
            n = RetryOnInterrupt(
                [&] { return ::pread(from.Descriptor(), block.get(), static_cast<size_t>(chunk), fromOffset + done); });
            if (n < 0)
                throw IoErrorFromErrno(errno, from.NamedInErrors());
            if (n == 0)
                break;
            int64_t written = 0;
            while (written < n) {
                const ssize_t w = RetryOnInterrupt([&] {
                    const auto size = static_cast<size_t>(n - written);
                    return to.stream_ ? ::write(to.Descriptor(), block.get() + written, size)
                                      : ::pwrite(to.Descriptor(), block.get() + written, size,
                                                 to.Position() + done + written);
                });
                if (w < 0)
                    throw IoErrorFromErrno(errno, to.NamedInErrors());
                if (w == 0)
                    throw TIoError(IoCode::DiskFull, to.NamedInErrors());
                written += w;
            }
        }
        if (to.writeBehind_ && !to.stream_)
            StartWriteback(to.Descriptor(), to.Position() + done, n);
        done += n;
        if (progress)
            progress(done);
    }
    to.position_ += done;
    if (done < wanted)
        throw TIoError(IoCode::ReadBeyondEnd, from.NamedInErrors());
    if (done < count)
        throw TIoError(IoCode::DiskFull, to.NamedInErrors());
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void RenameFile(const std::string& from, const std::string& to)
{
    Enter(TStepKind::Other);
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw IoErrorFromErrno(errno, to);
}

bool ExchangeFiles(const std::string& a, const std::string& b)
{
    Enter(TStepKind::Other);
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOTSUP)
        return false;
    throw IoErrorFromErrno(errno, b);
}

void LinkFile(const std::string& existing, const std::string& newPath)
{
    Enter(TStepKind::Other);
    if (::link(existing.c_str(), newPath.c_str()) != 0)
        throw IoErrorFromErrno(errno, newPath);
}

void RemoveFile(const std::string& path)
{
    Enter(TStepKind::Other);
    if (::unlink(path.c_str()) != 0)
        throw IoErrorFromErrno(errno, path);
}

void CheckWritable(const std::string& path)
{
    Enter(TStepKind::Other);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw IoErrorFromErrno(errno, path);
}

TFile OpenQuietly(const std::string& path, TFileAccess access)
{
    const int flags = (access == TFileAccess::ReadOnly ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOFOLLOW;
    return TFile(RetryOnInterrupt([&] { return ::open(path.c_str(), flags); }), path);
}

bool CopyRangeQuietly(const TFile& from, int64_t fromOffset, const TFile& to, int64_t toOffset, int64_t count)
{
    std::vector<uint8_t> block(static_cast<std::size_t>(std::min(count, kCopyBlock)));
    for (int64_t done = 0; done < count;) {
        const auto want = static_cast<std::size_t>(std::min<int64_t>(count - done, kCopyBlock));
        const ssize_t n =
            RetryOnInterrupt([&] { return ::pread(from.Descriptor(), block.data(), want, fromOffset + done); });
        if (n <= 0) {
            if (n == 0)
                errno = EIO;  // the saved bytes end early
            return false;
        }
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = RetryOnInterrupt([&] {
                return ::pwrite(to.Descriptor(), block.data() + written, static_cast<std::size_t>(n - written),
                                toOffset + done + written);
            });
            if (w <= 0) {
                if (w == 0)
                    errno = ENOSPC;
                return false;
            }
            written += w;
        }
        done += n;
    }
    return true;
}

bool CutAndFlushQuietly(const TFile& file, int64_t length)
{
    return RetryOnInterrupt([&] { return ::ftruncate(file.Descriptor(), length); }) == 0 &&
           RetryOnInterrupt([&] { return ::fsync(file.Descriptor()); }) == 0;
}

bool StillNamedBy(int fd, const std::string& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void RemoveFileQuietly(const std::string& path)
{
    ::unlink(path.c_str());
}

void SyncFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = RetryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        throw IoErrorFromErrno(errno, folder);
    if (RetryOnInterrupt([&] { return ::fsync(fd); }) != 0) {
        const int err = errno;
        ::close(fd);
        // A folder on a filesystem that cannot flush folders holds its names already.
        if (err == EINVAL || err == EROFS)
            return;
        throw IoErrorFromErrno(err, folder);
    }
    ::close(fd);
}

void SyncFolderQuietly(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ResolvedPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

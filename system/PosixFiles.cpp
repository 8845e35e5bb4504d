#include "system/NativeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/FilesystemPath.h"

namespace Native {
namespace {

int Fd(THandle file)
{
    return static_cast<int>(file);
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

TError Checked(int result)
{
    return result == 0 ? 0 : errno;
}

std::string FolderOfPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int64_t Nanoseconds(const timespec& t)
{
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void FillFacts(const struct stat& st, TFileFacts& facts)
{
    facts.Kind = S_ISREG(st.st_mode)   ? TFileKind::Regular
                 : S_ISDIR(st.st_mode) ? TFileKind::Folder
                 : S_ISLNK(st.st_mode) ? TFileKind::Link
                                       : TFileKind::Other;
    facts.Size = st.st_size;
    facts.Device = static_cast<uint64_t>(st.st_dev);
    facts.Id = static_cast<uint64_t>(st.st_ino);
    facts.ModifiedNs = Nanoseconds(st.st_mtim);
    facts.ChangedNs = Nanoseconds(st.st_ctim);
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Mode = st.st_mode & 07777;
    facts.Named = st.st_nlink > 0;
}

}  // namespace

TErrorKind ErrorKindOf(TError error, const std::string& path)
{
    switch (error) {
    case 0: return TErrorKind::None;
    case ENOENT: {
        struct stat st {};
        const std::string folder = FolderOfPath(path);
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? TErrorKind::FileNotFound
                                                                         : TErrorKind::PathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG: return TErrorKind::PathNotFound;
    case EMFILE:
    case ENFILE: return TErrorKind::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return TErrorKind::AccessDenied;
    case EISDIR: return TErrorKind::IsFolder;
    case ENOSPC:
    case EDQUOT: return TErrorKind::NoSpace;
    case EIO: return TErrorKind::DeviceError;
    case EEXIST: return TErrorKind::AlreadyExists;
    case EWOULDBLOCK: return TErrorKind::LockHeld;
    case ENOTSUP:
    case ENOSYS:
    case ENOLCK: return TErrorKind::Unsupported;
    default: return TErrorKind::Other;
    }
}

bool IsMissing(TError error)
{
    return error == ENOENT;
}

std::string ErrorText(TError error)
{
    return std::strerror(error);
}

TError ErrorOfKind(TErrorKind kind)
{
    switch (kind) {
    case TErrorKind::None: return 0;
    case TErrorKind::FileNotFound: return ENOENT;
    case TErrorKind::PathNotFound: return ENOTDIR;
    case TErrorKind::TooManyOpenFiles: return EMFILE;
    case TErrorKind::AccessDenied: return EACCES;
    case TErrorKind::IsFolder: return EISDIR;
    case TErrorKind::NoSpace: return ENOSPC;
    case TErrorKind::DeviceError: return EIO;
    case TErrorKind::AlreadyExists: return EEXIST;
    case TErrorKind::LockHeld: return EWOULDBLOCK;
    case TErrorKind::Unsupported: return ENOTSUP;
    case TErrorKind::Other: break;
    }
    return EINVAL;
}

TError Open(const std::string& path, const TOpenRequest& request, THandle& opened)
{
    int flags = request.Access == TAccess::Read    ? O_RDONLY
                : request.Access == TAccess::Write ? O_WRONLY
                                                   : O_RDWR;
    flags |= O_CLOEXEC;
    if (request.NoFollow)
        flags |= O_NOFOLLOW;
    switch (request.Create) {
    case TCreate::No: break;
    case TCreate::IfMissing: flags |= O_CREAT; break;
    case TCreate::Truncate: flags |= O_CREAT | O_TRUNC; break;
    case TCreate::New: flags |= O_CREAT | O_EXCL; break;
    }
    // Opening a FIFO that is already there must not wait for its other end unless asked to (the flag goes
    // once it is open), as the file steps that open existing files have always asked.
    const bool nonBlocking =
        !request.WaitForPeer && (request.Create == TCreate::No || request.Create == TCreate::IfMissing);
    if (nonBlocking)
        flags |= O_NONBLOCK;
    const int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), flags, static_cast<mode_t>(request.Mode)); });
    if (fd < 0) {
        opened = kNoHandle;
        return errno;
    }
    if (nonBlocking)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened = fd;
    return 0;
}

TError OpenUnnamedIn(const std::string& folder, THandle& opened)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    opened = fd;
    return fd >= 0 ? 0 : ENOTSUP;
}

TError NameUnnamed(THandle file, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
    return Checked(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
}

void Close(THandle file)
{
    if (file != kNoHandle)
        ::close(Fd(file));
}

TError CloseChecked(THandle file)
{
    // EINTR leaves the descriptor closed on Linux: nothing to retry.
    if (::close(Fd(file)) != 0 && errno != EINTR)
        return errno;
    return 0;
}

TError Duplicate(THandle file, THandle& copy)
{
    const int fd = ::fcntl(Fd(file), F_DUPFD_CLOEXEC, 3);
    copy = fd;
    return fd >= 0 ? 0 : errno;
}

TError FactsOf(THandle file, TFileFacts& facts)
{
    struct stat st {};
    if (::fstat(Fd(file), &st) != 0)
        return errno;
    FillFacts(st, facts);
    return 0;
}

TError FactsOfPath(const std::string& path, bool followLinks, TFileFacts& facts)
{
    struct stat st {};
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        return errno;
    FillFacts(st, facts);
    return 0;
}

TError WhichFileIs(THandle file, TFileFacts& facts)
{
    return FactsOf(file, facts);
}

TError ReadAt(THandle file, void* buffer, std::size_t count, int64_t offset, std::size_t& done)
{
    const ssize_t n = RetryOnInterrupt([&] { return ::pread(Fd(file), buffer, count, offset); });
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? errno : 0;
}

TError WriteAt(THandle file, const void* buffer, std::size_t count, int64_t offset, std::size_t& done)
{
    const ssize_t n = RetryOnInterrupt([&] { return ::pwrite(Fd(file), buffer, count, offset); });
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? errno : 0;
}

TError ReadStream(THandle file, void* buffer, std::size_t count, std::size_t& done)
{
    const ssize_t n = RetryOnInterrupt([&] { return ::read(Fd(file), buffer, count); });
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? errno : 0;
}

TError WriteStream(THandle file, const void* buffer, std::size_t count, std::size_t& done)
{
    const ssize_t n = RetryOnInterrupt([&] { return ::write(Fd(file), buffer, count); });
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? errno : 0;
}

TError CopyInSystem(THandle from, int64_t fromOffset, THandle to, int64_t toOffset, std::size_t count,
                    std::size_t& done)
{
    loff_t in = fromOffset;
    loff_t out = toOffset;
    const ssize_t n =
        RetryOnInterrupt([&] { return ::copy_file_range(Fd(from), &in, Fd(to), &out, count, 0); });
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (n >= 0)
        return 0;
    // Across filesystems, on old kernels, or for files the kernel will not copy between.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
        errno == ETXTBSY)
        return ENOTSUP;
    return errno;
}

TError Truncate(THandle file, int64_t length)
{
    return Checked(RetryOnInterrupt([&] { return ::ftruncate(Fd(file), length); }));
}

TError Flush(THandle file)
{
    return Checked(RetryOnInterrupt([&] { return ::fsync(Fd(file)); }));
}

TError FlushData(THandle file)
{
    return Checked(RetryOnInterrupt([&] { return ::fdatasync(Fd(file)); }));
}

void Reserve(THandle file, int64_t length)
{
    RetryOnInterrupt([&] { return ::fallocate(Fd(file), 0, 0, length); });
}

TError FlushFilesystem(THandle file)
{
    return Checked(RetryOnInterrupt([&] { return ::syncfs(Fd(file)); }));
}

void StartWriteback(THandle file, int64_t offset, int64_t count)
{
    if (count > 0 || (count == 0 && offset == 0))
        ::sync_file_range(Fd(file), offset, count, SYNC_FILE_RANGE_WRITE);
}

TError SetMode(THandle file, unsigned mode)
{
    return Checked(::fchmod(Fd(file), static_cast<mode_t>(mode)));
}

TError SetOwner(THandle file, uint32_t owner, uint32_t group)
{
    return Checked(::fchown(Fd(file), static_cast<uid_t>(owner), static_cast<gid_t>(group)));
}

TError SetGroup(THandle file, uint32_t group)
{
    return Checked(::fchown(Fd(file), static_cast<uid_t>(-1), static_cast<gid_t>(group)));
}

TError TryLock(THandle file, TLockKind kind)
{
    const int operation = (kind == TLockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    return Checked(RetryOnInterrupt([&] { return ::flock(Fd(file), operation); }));
}

TError Rename(const std::string& from, const std::string& to)
{
    return Checked(::rename(from.c_str(), to.c_str()));
}

TError Exchange(const std::string& a, const std::string& b)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOTSUP)
        return ENOTSUP;
    return errno;
}

TError Link(const std::string& existing, const std::string& newPath)
{
    return Checked(::link(existing.c_str(), newPath.c_str()));
}

TError Remove(const std::string& path)
{
    return Checked(::unlink(path.c_str()));
}

TError CheckWritable(const std::string& path)
{
    return Checked(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
}

TError FlushFolder(const std::string& folder)
{
    const int fd = RetryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return errno;
    const int result = RetryOnInterrupt([&] { return ::fsync(fd); });
    const int err = errno;
    ::close(fd);
    // A folder on a filesystem that cannot flush folders holds its names already.
    if (result != 0 && err != EINVAL && err != EROFS)
        return err;
    return 0;
}

TError ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return errno;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return 0;
}

TError ListFolderEntries(const std::string& folder, std::vector<TFolderEntry>& entries)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return errno;
    while (const dirent* entry = ::readdir(dir)) {
        TFolderEntry listed{entry->d_name};
        if (listed.Name == "." || listed.Name == "..")
            continue;
        switch (entry->d_type) {
        case DT_REG: listed.Kind = TFileKind::Regular; break;
        case DT_DIR: listed.Kind = TFileKind::Folder; break;
        case DT_LNK: listed.Kind = TFileKind::Link; break;
        case DT_UNKNOWN: {
            // A filesystem that does not say: asked of the file itself.
            struct stat st {};
            TFileFacts facts;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                FillFacts(st, facts);
                listed.Kind = facts.Kind;
            }
            break;
        }
        default: break;
        }
        entries.push_back(std::move(listed));
    }
    ::closedir(dir);
    return 0;
}

std::string RealPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::string PathOfOpenFile(THandle file)
{
    return "/proc/self/fd/" + std::to_string(Fd(file));
}

TError CreateSelfRemovingTemporary(THandle& opened, std::string& path)
{
    opened = kNoHandle;
    path.clear();
    return ENOTSUP;
}

std::filesystem::path FsPath(const std::string& utf8)
{
    return std::filesystem::path(utf8);
}

std::string Utf8Of(const std::filesystem::path& path)
{
    return path.string();
}

TError ErrorOf(const std::error_code& error)
{
    return error.value();
}

}  // namespace Native

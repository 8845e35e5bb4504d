#include "bank/FileSteps.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileStepSeam.h"
#include "bank/HiddenNames.h"
#include "system/NativeFiles.h"

using FileStepSeam::TStepKind;
using FileStepSeam::Enter;
using Native::TErrorKind;

namespace {

constexpr int64_t kCopyBlock = 1 << 20;

// Starts writing bytes just written to the disk without waiting for them;
// only a hint, so a failure is no failure.
void StartWriteback(Native::THandle file, int64_t offset, int64_t count)
{
    if (count > 0)
        Native::StartWriteback(file, offset, count);
}

}  // namespace

TIoCode IoCodeFromErrno(int err, const std::string& path)
{
    switch (Native::ErrorKindOf(err, path)) {
    case TErrorKind::FileNotFound: return IoCode::FileNotFound;
    case TErrorKind::PathNotFound: return IoCode::PathNotFound;
    case TErrorKind::TooManyOpenFiles: return IoCode::TooManyOpenFiles;
    case TErrorKind::AccessDenied:
    case TErrorKind::IsFolder: return IoCode::AccessDenied;
    case TErrorKind::NoSpace: return IoCode::NoSpace;
    case TErrorKind::DeviceError: return IoCode::DeviceError;
    default: return IoCode::System;
    }
}

TIoError IoErrorFromErrno(int err, const std::string& path)
{
    return TIoError::FromSystem(IoCodeFromErrno(err, path), err, path);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of(Native::kPathSeparators);
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return path.substr(0, 1);
    // "C:/x" is in "C:/", not in "C:" (the current folder of drive C).
    if (Native::kPathSeparators[1] != '\0' && slash == 2 && path[1] == ':')
        return path.substr(0, 3);
    return path.substr(0, slash);
}

TFile::TFile(TFile&& other) noexcept
    : fd_(std::exchange(other.fd_, Native::kNoHandle)),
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
        Native::Close(fd_);
        fd_ = std::exchange(other.fd_, Native::kNoHandle);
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
    Native::Close(fd_);
}

void TFile::Fail(int err) const
{
    throw IoErrorFromErrno(err, NamedInErrors());
}

TFile TFile::OpenExisting(const std::string& path, TFileAccess access)
{
    Enter(TStepKind::Other);
    Native::TOpenRequest request;
    request.Access = access == TFileAccess::ReadOnly ? Native::TAccess::Read : Native::TAccess::ReadWrite;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd))
        throw IoErrorFromErrno(err, path);
    Native::TFileFacts facts;
    if (Native::FactsOf(fd, facts) == 0 && facts.Kind != Native::TFileKind::Regular) {
        Native::Close(fd);
        if (facts.Kind == Native::TFileKind::Folder)
            throw TIoError::FromSystem(IoCode::AccessDenied, Native::ErrorOfKind(TErrorKind::IsFolder), path);
        throw TNotRegularFile(path);
    }
    return TFile(fd, path);
}

TFile TFile::Create(const std::string& path)
{
    Enter(TStepKind::Other);
    Native::TOpenRequest request;
    request.Access = Native::TAccess::ReadWrite;
    request.Create = Native::TCreate::Truncate;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd))
        throw IoErrorFromErrno(err, path);
    return TFile(fd, path);
}

TFile TFile::CreateTemporaryBeside(const std::string& target, unsigned mode)
{
    Enter(TStepKind::Other);
    const std::string folder = FolderOf(target);
    const std::string stem = HiddenStem(target.substr(target.find_last_of(Native::kPathSeparators) + 1));
    static thread_local std::mt19937_64 random{std::random_device{}()};
    Native::TOpenRequest request;
    request.Access = Native::TAccess::ReadWrite;
    request.Create = Native::TCreate::New;
    request.Mode = mode;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + stem + "." + std::to_string(random() % 1000000000) + ".tmp";
        Native::THandle fd = Native::kNoHandle;
        const Native::TError err = Native::Open(path, request, fd);
        if (err == 0) {
            TFile file(fd, path);
            file.writeBehind_ = true;
            // A failure names the file this one becomes: the temporary name means nothing to a user.
            file.namedInErrors_ = target;
            return file;
        }
        if (Native::ErrorKindOf(err, path) != TErrorKind::AlreadyExists)
            throw IoErrorFromErrno(err, path);
    }
    throw TIoError::FromSystem(Native::ErrorOfKind(TErrorKind::AlreadyExists), target);
}

int64_t TFile::Size()
{
    Enter(TStepKind::Other);
    Native::TFileFacts facts;
    if (const Native::TError err = Native::FactsOf(fd_, facts))
        Fail(err);
    return facts.Size;
}

TFileStamp TFile::Stamp()
{
    Enter(TStepKind::Other);
    Native::TFileFacts facts;
    if (const Native::TError err = Native::FactsOf(fd_, facts))
        Fail(err);
    return {facts.Device, facts.Id, facts.Size, facts.ModifiedNs, facts.ChangedNs};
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
        std::size_t n = 0;
        if (const Native::TError err = Native::ReadAt(fd_, out + done, chunk, position_ + done, n))
            Fail(err);
        if (n == 0)
            break;
        done += static_cast<int64_t>(n);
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
        std::size_t n = 0;
        const Native::TError err = stream_ ? Native::WriteStream(fd_, in + done, chunk, n)
                                           : Native::WriteAt(fd_, in + done, chunk, position_ + done, n);
        if (err != 0)
            Fail(err);
        if (n == 0)
            break;
        done += static_cast<int64_t>(n);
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
    if (const Native::TError err = Native::Truncate(fd_, length))
        Fail(err);
}

void TFile::Reserve(int64_t length)
{
    if (fd_ != Native::kNoHandle && !stream_ && length > 0)
        Native::Reserve(fd_, length);
}

void TFile::StartWritingOut()
{
    if (fd_ != Native::kNoHandle && !stream_)
        Native::StartWriteback(fd_, 0, 0);
}

void TFile::FlushFilesystem()
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::FlushFilesystem(fd_))
        Fail(err);
}

void TFile::Flush()
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::Flush(fd_))
        Fail(err);
}

void TFile::FlushData()
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::FlushData(fd_))
        Fail(err);
}

TFile TFile::FromHandle(Native::THandle fd, std::string path, bool stream)
{
    TFile file(fd, std::move(path));
    file.stream_ = stream;
    return file;
}

void TFile::SetMode(unsigned mode)
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::SetMode(fd_, mode))
        Fail(err);
}

void TFile::KeepOwnerWherePossible(uint32_t owner, uint32_t group)
{
    if (Native::SetOwner(fd_, owner, group) != 0)
        Native::SetGroup(fd_, group);
}

void TFile::Close()
{
    const Native::THandle fd = std::exchange(fd_, Native::kNoHandle);
    if (fd == Native::kNoHandle)
        return;
    try {
        Enter(TStepKind::Other);
    } catch (...) {
        Native::Close(fd);
        throw;
    }
    if (const Native::TError err = Native::CloseChecked(fd))
        Fail(err);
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
        int64_t n = 0;
        if (inKernel) {
            std::size_t copied = 0;
            const Native::TError err = Native::CopyInSystem(from.fd_, fromOffset + done, to.fd_, to.Position() + done,
                                                            static_cast<std::size_t>(chunk), copied);
            if (Native::ErrorKindOf(err) == TErrorKind::Unsupported) {
                inKernel = false;
                continue;
            }
            if (err != 0)
                throw IoErrorFromErrno(err, to.NamedInErrors());
            if (copied == 0)
                break;  // the source ended
            n = static_cast<int64_t>(copied);
        } else {
            if (!block)
                block = std::make_unique<uint8_t[]>(kCopyBlock);
            std::size_t got = 0;
            if (const Native::TError err =
                    Native::ReadAt(from.fd_, block.get(), static_cast<size_t>(chunk), fromOffset + done, got))
                throw IoErrorFromErrno(err, from.NamedInErrors());
            if (got == 0)
                break;
            n = static_cast<int64_t>(got);
            int64_t written = 0;
            while (written < n) {
                const auto size = static_cast<size_t>(n - written);
                std::size_t w = 0;
                const int64_t at = to.Position() + done + written;
                const Native::TError err = to.stream_ ? Native::WriteStream(to.fd_, block.get() + written, size, w)
                                                      : Native::WriteAt(to.fd_, block.get() + written, size, at, w);
                if (err != 0)
                    throw IoErrorFromErrno(err, to.NamedInErrors());
                if (w == 0)
                    throw TIoError(IoCode::DiskFull, to.NamedInErrors());
                written += static_cast<int64_t>(w);
            }
        }
        if (to.writeBehind_ && !to.stream_)
            StartWriteback(to.fd_, to.Position() + done, n);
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
    Native::TFileFacts facts;
    return Native::FactsOfPath(path, false, facts) == 0;
}

std::optional<Native::TFileKind> KindOfFile(const std::string& path)
{
    Native::TFileFacts facts;
    if (Native::FactsOfPath(path, true, facts) != 0)
        return std::nullopt;
    return facts.Kind;
}

std::optional<int64_t> LengthOfFile(const std::string& path)
{
    Native::TFileFacts facts;
    if (Native::FactsOfPath(path, true, facts) != 0)
        return std::nullopt;
    return facts.Size;
}

void RenameFile(const std::string& from, const std::string& to)
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::Rename(from, to))
        throw IoErrorFromErrno(err, to);
}

bool ExchangeFiles(const std::string& a, const std::string& b)
{
    Enter(TStepKind::Other);
    const Native::TError err = Native::Exchange(a, b);
    if (err == 0)
        return true;
    if (Native::ErrorKindOf(err) == TErrorKind::Unsupported)
        return false;
    throw IoErrorFromErrno(err, b);
}

void LinkFile(const std::string& existing, const std::string& newPath)
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::Link(existing, newPath))
        throw IoErrorFromErrno(err, newPath);
}

void RemoveFile(const std::string& path)
{
    Enter(TStepKind::Other);
    if (const Native::TError err = Native::Remove(path))
        throw IoErrorFromErrno(err, path);
}

void CheckWritable(const std::string& path)
{
    Enter(TStepKind::Other);
    const Native::TError err = Native::CheckWritable(path);
    if (err != 0 && !Native::IsMissing(err))
        throw IoErrorFromErrno(err, path);
}

TFile OpenQuietly(const std::string& path, TFileAccess access, int& error)
{
    Native::TOpenRequest request;
    request.Access = access == TFileAccess::ReadOnly ? Native::TAccess::Read : Native::TAccess::Write;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    error = Native::Open(path, request, fd);
    return TFile(fd, path);
}

bool CopyRangeQuietly(const TFile& from, int64_t fromOffset, const TFile& to, int64_t toOffset, int64_t count,
                      int& error)
{
    std::vector<uint8_t> block(static_cast<std::size_t>(std::min(count, kCopyBlock)));
    for (int64_t done = 0; done < count;) {
        const auto want = static_cast<std::size_t>(std::min<int64_t>(count - done, kCopyBlock));
        std::size_t n = 0;
        if ((error = Native::ReadAt(from.fd_, block.data(), want, fromOffset + done, n)) != 0)
            return false;
        if (n == 0) {
            error = Native::ErrorOfKind(TErrorKind::DeviceError);  // the saved bytes end early
            return false;
        }
        for (std::size_t written = 0; written < n;) {
            std::size_t w = 0;
            if ((error = Native::WriteAt(to.fd_, block.data() + written, n - written,
                                         toOffset + done + static_cast<int64_t>(written), w)) != 0)
                return false;
            if (w == 0) {
                error = Native::ErrorOfKind(TErrorKind::NoSpace);
                return false;
            }
            written += w;
        }
        done += static_cast<int64_t>(n);
    }
    return true;
}

bool CutAndFlushQuietly(const TFile& file, int64_t length, int& error)
{
    error = Native::Truncate(file.fd_, length);
    if (error == 0)
        error = Native::Flush(file.fd_);
    return error == 0;
}

bool StillNamedBy(Native::THandle fd, const std::string& path)
{
    Native::TFileFacts held, named;
    return Native::FactsOf(fd, held) == 0 && held.Named && Native::FactsOfPath(path, false, named) == 0 &&
           held.Device == named.Device && held.Id == named.Id;
}

void RemoveFileQuietly(const std::string& path)
{
    Native::Remove(path);
}

void SyncFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    if (const Native::TError err = Native::FlushFolder(folder))
        throw IoErrorFromErrno(err, folder);
}

void SyncFolderQuietly(const std::string& path)
{
    Native::FlushFolder(FolderOf(path));
}

std::string ResolvedPath(const std::string& path)
{
    std::string real = Native::RealPath(path);
    return real.empty() ? path : real;
}

#pragma once
// The file steps every command is built from, over the system's own calls
// (system/NativeFiles.h: POSIX or Win32). Each step checks its result at once
// and raises TIoError, naming the file, with a code chosen as follows:
//   ENOENT: 2, or 3 when the file's folder does not exist; ENOTDIR,
//   ENAMETOOLONG: 3; EMFILE, ENFILE: 4; EACCES, EPERM, EROFS, EISDIR: 5;
//   ENOSPC, EDQUOT: 112; EIO: 1117; on Windows ERROR_FILE_NOT_FOUND: 2,
//   ERROR_PATH_NOT_FOUND (and names it cannot take): 3,
//   ERROR_TOO_MANY_OPEN_FILES: 4, ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT: 5,
//   ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL: 112, ERROR_IO_DEVICE: 1117;
//   a negative seek: 131; a short read: 100; a short write: 101; any other
//   code (a sharing or lock violation among them): IoCode::System with that
//   code and the system's text. Interrupted calls are retried.
// Nothing is buffered between steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bank/BankError.h"
#include "bank/FileStamp.h"
#include "system/NativeFiles.h"

// Called as bytes are copied, with the bytes done so far.
using TProgressFn = std::function<void(int64_t done)>;

enum class TFileAccess { ReadOnly, ReadWrite };

class TFile {
public:
    TFile() = default;
    TFile(TFile&& other) noexcept;
    TFile& operator=(TFile&& other) noexcept;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();  // closes without checking, for the failure path

    // Opens an existing regular file (anything else is refused at once, a
    // FIFO without waiting for a writer); a file that is only read is opened
    // read-only.
    static TFile OpenExisting(const std::string& path, TFileAccess access);
    // Takes over an open handle. A stream (pipe, terminal, device) is
    // written in order, never at an offset.
    static TFile FromHandle(Native::THandle handle, std::string path, bool stream);
    // Creates the file, or empties an existing one, for reading and writing.
    static TFile Create(const std::string& path);
    // Creates a new, empty file named "<stem>.<number>.tmp" in the folder of
    // `target`, the stem that of its name (HiddenNames.h), with permissions
    // `mode` less the umask.
    static TFile CreateTemporaryBeside(const std::string& target, unsigned mode = 0666);

    int64_t Size();
    TFileStamp Stamp();
    bool AtEnd();
    void Seek(int64_t position);
    int64_t Position() const { return position_; }
    void ReadExactly(void* buffer, int64_t count);
    void WriteExactly(const void* buffer, int64_t count);
    void Truncate(int64_t length);
    void Flush();  // to the disk (fsync)
    // The bytes to the disk, and of the metadata only what reading them back
    // needs (fdatasync): enough for a file whose length did not change, and
    // cheaper, as its times need not wait.
    void FlushData();
    // Everything written to the file's filesystem, by anyone, to the disk
    // (syncfs): this file's bytes included, and many files' in one flush.
    void FlushFilesystem();
    void SetMode(unsigned mode);
    // Gives the file `owner` and `group` where this process may (root may),
    // else `group` alone where it may (a member of it), else leaves it as it
    // is: never a failure, as the bytes are whole either way.
    void KeepOwnerWherePossible(uint32_t owner, uint32_t group);
    void Close();
    // For a file flushed once complete: each write is started on its way to
    // the disk at once, so that the flush finds little left to do.
    void WriteBehind() { writeBehind_ = true; }
    // For an empty file about to be written whole, `length` bytes from its
    // start: has the filesystem set aside the room for all of it at once
    // (fallocate), which makes a long copy into it and its flush markedly
    // cheaper than allocating as it goes. The file is then `length` long.
    // Only a hint: where the filesystem cannot, or will not, nothing happens,
    // and the writes meet any lack of room themselves. Never fails.
    void Reserve(int64_t length);
    // Starts writing whatever of the file is not yet on the disk, without
    // waiting: a hint before flushing many files one after the other, so
    // that their writes go out together. Never fails.
    void StartWritingOut();

    bool IsOpen() const { return fd_ != Native::kNoHandle; }
    Native::THandle Handle() const { return fd_; }
    // The POSIX descriptor, for libraries that take one (libsndfile).
    int Descriptor() const { return static_cast<int>(fd_); }
    const std::string& Path() const { return path_; }
    // The file a failure names: for a temporary file, the file it is written for.
    const std::string& NamedInErrors() const { return namedInErrors_.empty() ? path_ : namedInErrors_; }

private:
    friend void CopyBytes(TFile&, int64_t, TFile&, int64_t, const TProgressFn&);
    friend TFile OpenQuietly(const std::string&, TFileAccess, int&);
    friend bool CopyRangeQuietly(const TFile&, int64_t, const TFile&, int64_t, int64_t, int&);
    friend bool CutAndFlushQuietly(const TFile&, int64_t, int&);
    TFile(Native::THandle fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    [[noreturn]] void Fail(int err) const;

    Native::THandle fd_ = Native::kNoHandle;
    std::string path_;
    std::string namedInErrors_;
    int64_t position_ = 0;
    // Temporary files are flushed once complete: their writes start at once,
    // so that the flush finds most of the bytes already on the disk.
    bool writeBehind_ = false;
    bool stream_ = false;
};

// Copies `count` bytes from `from` at `fromOffset` to `to` at its current
// position (which then moves past them), in large blocks or in the kernel.
// Memory stays bounded whatever the count. A source that ends early is 100.
void CopyBytes(TFile& from, int64_t fromOffset, TFile& to, int64_t count, const TProgressFn& progress = {});

// The I/O error code for the system's error code (errno, or a Windows error)
// from an operation on `path`.
TIoCode IoCodeFromErrno(int err, const std::string& path);
// The error to raise for that code, naming `path`.
TIoError IoErrorFromErrno(int err, const std::string& path);

// Steps on paths.
bool FileExists(const std::string& path);
// What `path` names, links followed, through the system's own calls (which, unlike the C library's under
// std::filesystem on Windows, take any depth); nothing when nothing is there or it cannot be looked at.
std::optional<Native::TFileKind> KindOfFile(const std::string& path);
std::optional<int64_t> LengthOfFile(const std::string& path);
void RenameFile(const std::string& from, const std::string& to);
// Swaps two names atomically; false where the filesystem cannot.
bool ExchangeFiles(const std::string& a, const std::string& b);
void LinkFile(const std::string& existing, const std::string& newPath);
void RemoveFile(const std::string& path);
// Fails with 5 when the file exists but may not be written by this process.
void CheckWritable(const std::string& path);

// Flushes the names in the folder of `path` to the disk (renames, removals);
// a failure raises TIoError naming the folder. Not counted as a file step.
void SyncFolder(const std::string& path);

// Whether the open file is still the file `path` names (not removed or
// replaced since it was opened).
bool StillNamedBy(Native::THandle file, const std::string& path);

// Quiet steps, for taking a change back: unchecked (false, with the system's
// code in `error`, on failure) and never counted or armed by the fault seam,
// since they run while a failure unwinds and must try every stretch whatever
// fails.
TFile OpenQuietly(const std::string& path, TFileAccess access, int& error);  // not IsOpen() on failure
bool CopyRangeQuietly(const TFile& from, int64_t fromOffset, const TFile& to, int64_t toOffset, int64_t count,
                      int& error);
bool CutAndFlushQuietly(const TFile& file, int64_t length, int& error);

// Unchecked clean-up, never counted and never failing.
void RemoveFileQuietly(const std::string& path);
void SyncFolderQuietly(const std::string& path);

// The real file a path names, following symbolic links; the path itself
// when it does not exist yet.
std::string ResolvedPath(const std::string& path);
std::string FolderOf(const std::string& path);

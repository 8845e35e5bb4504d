#pragma once
// What the file steps and the change protocol ask of the operating system,
// and nothing more: open, read and write at an offset, flush a file, a
// folder or a filesystem, lock, swap or rename over, link, remove, list a
// folder, the facts of a file (which file it is, its length, times, owner).
// One implementation over POSIX (PosixFiles.cpp) and one over Win32
// (Win32Files.cpp), chosen by CMake; nothing above this folder includes a
// system header.
//
// Paths are UTF-8 here, with '/' (Windows takes '\\' as well); the Win32
// side turns them into UTF-16, long ones included (Utf16Path.h).
// Every call answers with a TError: 0 when it was done, otherwise the
// system's own code (errno, or GetLastError()), which ErrorKindOf() sorts
// into what callers decide on and ErrorText() spells out. Interrupted calls
// are retried here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Native {

// errno on POSIX, a Win32 error code on Windows; 0 is success.
using TError = int;

// A descriptor on POSIX, a HANDLE on Windows.
using THandle = std::intptr_t;
inline constexpr THandle kNoHandle = -1;

// What a caller decides on; the code itself is kept for its text.
enum class TErrorKind {
    None,
    FileNotFound,      // the name is not there, in a folder that is
    PathNotFound,      // a folder on the way is missing, or the name is unusable
    TooManyOpenFiles,
    AccessDenied,      // not allowed, or a read-only file or filesystem
    IsFolder,          // a folder where a file was asked for
    NoSpace,
    DeviceError,
    AlreadyExists,
    LockHeld,          // a lock that someone else holds
    Unsupported,       // the filesystem cannot do this (no exchange, no locks, no unnamed files)
    Other,
};

// `path` is the file the call was about: a missing name is told from a missing folder by it.
TErrorKind ErrorKindOf(TError error, const std::string& path = {});
// Whether the code says that nothing is at the name or on the way to it (ENOENT; on Windows
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND), as against a name that cannot be used.
bool IsMissing(TError error);
// The system's own words for the code ("No such file or directory", "The system cannot find the file specified.").
std::string ErrorText(TError error);
// A code of that kind, for a fault the program finds itself (a folder where a file was asked for,
// a name that stays taken, saved bytes that end early).
TError ErrorOfKind(TErrorKind kind);

// The characters that end a folder's name in a path: '/' on POSIX, '/' and '\\' on Windows.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

enum class TAccess { Read, Write, ReadWrite };
enum class TCreate {
    No,         // the file must exist; a FIFO is opened without waiting for a writer
    IfMissing,  // opened, or made when not there
    Truncate,   // made, or emptied
    New,        // made; AlreadyExists when the name is taken
};

struct TOpenRequest {
    TAccess Access = TAccess::Read;
    TCreate Create = TCreate::No;
    unsigned Mode = 0666;        // for a new file, less the umask (POSIX only)
    bool NoFollow = false;       // a symbolic link at the name is refused, not followed
    bool WaitForPeer = false;    // a FIFO waits for its other end (an output written in place)
};

TError Open(const std::string& path, const TOpenRequest& request, THandle& opened);
// A new file in `folder` without a name, for reading and writing; Unsupported where the filesystem
// (or the system) has none. It takes a name with NameUnnamed() once complete.
TError OpenUnnamedIn(const std::string& folder, THandle& opened);
TError NameUnnamed(THandle file, const std::string& path);
// Never fails (for the failure path).
void Close(THandle file);
// Reports what closing found (a write that the disk refused late, on some filesystems).
TError CloseChecked(THandle file);
// A second handle on the same open file.
TError Duplicate(THandle file, THandle& copy);

enum class TFileKind { Regular, Folder, Link, Other };

struct TFileFacts {
    TFileKind Kind = TFileKind::Other;
    int64_t Size = 0;
    // Which file: device and inode, or volume serial and file index.
    uint64_t Device = 0;
    uint64_t Id = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
    // The owner's uid and the permission bits where the system keeps them;
    // where it does not (Windows), 0 and 0666.
    uint32_t Owner = 0;
    uint32_t Group = 0;
    unsigned Mode = 0;
    // Whether a name still leads to the open file (not removed, not being removed).
    bool Named = true;
};

TError FactsOf(THandle file, TFileFacts& facts);
// Of the name itself when `followLinks` is false (a link is then a Link).
TError FactsOfPath(const std::string& path, bool followLinks, TFileFacts& facts);
// Which file a handle another program opened is (standard output, say): its Kind, and Device and Id
// as FactsOfPath gives them (Size and Named too), asking nothing that a handle opened for writing
// alone may be refused. A pipe, a terminal or a device is Other.
TError WhichFileIs(THandle file, TFileFacts& facts);

// Reads or writes at `offset`, at most `count` bytes; `done` is what was. 0 bytes read is the end.
TError ReadAt(THandle file, void* buffer, std::size_t count, int64_t offset, std::size_t& done);
TError WriteAt(THandle file, const void* buffer, std::size_t count, int64_t offset, std::size_t& done);
// For a pipe, terminal or device: in order, at no offset.
TError ReadStream(THandle file, void* buffer, std::size_t count, std::size_t& done);
TError WriteStream(THandle file, const void* buffer, std::size_t count, std::size_t& done);
// Copies within the system where it can (copy_file_range); Unsupported sends the caller to its own loop.
TError CopyInSystem(THandle from, int64_t fromOffset, THandle to, int64_t toOffset, std::size_t count,
                    std::size_t& done);

TError Truncate(THandle file, int64_t length);
TError Flush(THandle file);            // the file's bytes and length to the disk
TError FlushData(THandle file);        // its bytes, and of the rest only what reading them back needs
TError FlushFilesystem(THandle file);  // everything written to the file's filesystem, by anyone
// Starts writing a stretch (count 0: the whole file) to the disk without waiting; a hint, never failing.
void StartWriteback(THandle file, int64_t offset, int64_t count);
// Sets aside room for `length` bytes from the start of an empty file (fallocate, which also makes it that
// long; on Windows the allocation alone); a hint, never failing.
void Reserve(THandle file, int64_t length);
// Permission bits (POSIX); nothing where the system keeps none.
TError SetMode(THandle file, unsigned mode);
// Gives the file that owner and group (where the system keeps them; elsewhere nothing happens).
TError SetOwner(THandle file, uint32_t owner, uint32_t group);
// Gives the file that group, keeping its owner.
TError SetGroup(THandle file, uint32_t group);

// Locks that tell processes apart and die with their holder. On POSIX an
// flock on the whole file; on Windows a byte-range lock far beyond any real
// data, so that it never keeps anyone from the file's bytes (Windows' locks
// are mandatory). A handle holds one lock at a time; taking the other kind
// replaces it (and may lose it when that fails: LockHeld). Never waits.
enum class TLockKind { Shared, Exclusive };
TError TryLock(THandle file, TLockKind kind);

// Steps on names.
// Puts `from` in the place of `to`, replacing it, the change written through to the disk where the
// system can be asked to.
TError Rename(const std::string& from, const std::string& to);
// Swaps two names in one step; Unsupported where the filesystem (or the system) cannot.
TError Exchange(const std::string& a, const std::string& b);
TError Link(const std::string& existing, const std::string& newPath);
// Removes the name, at once even while others hold the file open (on Windows too, see Win32Files.cpp).
TError Remove(const std::string& path);
// Whether this process may write the file (AccessDenied when not); a missing file is FileNotFound.
TError CheckWritable(const std::string& path);
// Flushes the names in `folder` to the disk; 0 where the filesystem holds them already.
TError FlushFolder(const std::string& folder);
// The names in a folder, without "." and "..".
TError ListFolder(const std::string& folder, std::vector<std::string>& names);
// The same with what the listing says each one is, not followed: a symbolic link is a Link. Most
// filesystems tell it with the name, so that a large folder costs no look at each file.
struct TFolderEntry {
    std::string Name;
    TFileKind Kind = TFileKind::Other;
};
TError ListFolderEntries(const std::string& folder, std::vector<TFolderEntry>& entries);
// The real file a path names, links followed (on Windows spelled with '/'); empty when it does not exist.
std::string RealPath(const std::string& path);
// A path that opens the open file afresh while it has no name of its own (/proc/self/fd/N); empty
// where the system has none.
std::string PathOfOpenFile(THandle file);
// Where there is no such path (Windows): a new file in the system's temporary folder, for reading and
// writing, that the system removes once its last handle is closed, the process's end included; its
// path opens it afresh meanwhile. Unsupported on POSIX, which uses a nameless file and the path above.
TError CreateSelfRemovingTemporary(THandle& opened, std::string& path);

}  // namespace Native

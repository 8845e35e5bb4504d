#include "system/NativeFiles.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "system/FilesystemPath.h"
#include "system/Utf16Path.h"

namespace Native {
namespace {

// Every file is opened sharing read, write and delete: a reader never keeps a
// commit from renaming over the file it reads, nor a change from writing.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Locks lie here, far beyond the 2 GiB a bank's file may hold, so that they
// never cover a byte anyone reads or writes.
constexpr DWORD kLockOffsetHigh = 0x7FFF0000;
// ERROR_DIRECTORY_NOT_SUPPORTED, "An operation is not supported on a directory.", which MinGW's headers leave out.
constexpr DWORD kErrorDirectoryNotSupported = 336;
// FileDispositionInfoEx (Windows 10 1607), which MinGW's headers offer only to later targets.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
// Windows' 100 ns ticks from 1601 to 1970.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;

HANDLE H(THandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

THandle T(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<THandle>(handle);
}

TError Checked(BOOL done)
{
    return done ? 0 : static_cast<TError>(::GetLastError());
}

int64_t Nanoseconds(const LARGE_INTEGER& ticks)
{
    return (ticks.QuadPart - kUnixEpochTicks) * 100;
}

int64_t Nanoseconds(const FILETIME& time)
{
    LARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = static_cast<LONG>(time.dwHighDateTime);
    return Nanoseconds(ticks);
}

OVERLAPPED At(int64_t offset)
{
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return where;
}

DWORD Chunk(std::size_t count)
{
    return static_cast<DWORD>(std::min<std::size_t>(count, INT_MAX / 2));
}

// A name being removed while another handle holds it refuses new opens until
// that handle closes (a lock file its last holder is letting go of).
bool MayBeBeingRemoved(DWORD error, const std::wstring& path)
{
    if (error != ERROR_ACCESS_DENIED)
        return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ||
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

}  // namespace

TErrorKind ErrorKindOf(TError error, const std::string&)
{
    switch (static_cast<DWORD>(error)) {
    case 0: return TErrorKind::None;
    case ERROR_FILE_NOT_FOUND: return TErrorKind::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return TErrorKind::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return TErrorKind::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANNOT_MAKE: return TErrorKind::AccessDenied;
    case kErrorDirectoryNotSupported: return TErrorKind::IsFolder;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return TErrorKind::NoSpace;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return TErrorKind::DeviceError;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return TErrorKind::AlreadyExists;
    case ERROR_LOCK_VIOLATION: return TErrorKind::LockHeld;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED: return TErrorKind::Unsupported;
    default: return TErrorKind::Other;  // ERROR_SHARING_VIOLATION among them: said in the system's words
    }
}

bool IsMissing(TError error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string ErrorText(TError error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8FromWide(std::wstring(text, length)) : std::string();
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(static_cast<DWORD>(error)) : message;
}

TError ErrorOfKind(TErrorKind kind)
{
    switch (kind) {
    case TErrorKind::None: return 0;
    case TErrorKind::FileNotFound: return ERROR_FILE_NOT_FOUND;
    case TErrorKind::PathNotFound: return ERROR_PATH_NOT_FOUND;
    case TErrorKind::TooManyOpenFiles: return ERROR_TOO_MANY_OPEN_FILES;
    case TErrorKind::AccessDenied: return ERROR_ACCESS_DENIED;
    case TErrorKind::IsFolder: return kErrorDirectoryNotSupported;
    case TErrorKind::NoSpace: return ERROR_DISK_FULL;
    case TErrorKind::DeviceError: return ERROR_IO_DEVICE;
    case TErrorKind::AlreadyExists: return ERROR_FILE_EXISTS;
    case TErrorKind::LockHeld: return ERROR_LOCK_VIOLATION;
    case TErrorKind::Unsupported: return ERROR_NOT_SUPPORTED;
    case TErrorKind::Other: break;
    }
    return ERROR_INVALID_PARAMETER;
}

TError Open(const std::string& path, const TOpenRequest& request, THandle& opened)
{
    const DWORD access = request.Access == TAccess::Read    ? GENERIC_READ
                         : request.Access == TAccess::Write ? GENERIC_WRITE
                                                            : GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (request.Create) {
    case TCreate::No: break;
    case TCreate::IfMissing: disposition = OPEN_ALWAYS; break;
    case TCreate::Truncate: disposition = CREATE_ALWAYS; break;
    case TCreate::New: disposition = CREATE_NEW; break;
    }
    // Backup semantics lets a folder be opened, so that it is told apart from a file refused.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
    if (request.NoFollow)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring wide = Win32PathOf(path);
    for (int attempt = 0;; ++attempt) {
        const HANDLE handle = ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            opened = T(handle);
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (request.Create == TCreate::IfMissing && attempt < 200 && MayBeBeingRemoved(error, wide)) {
            ::Sleep(1);
            continue;
        }
        opened = kNoHandle;
        return static_cast<TError>(error);
    }
}

TError OpenUnnamedIn(const std::string&, THandle& opened)
{
    // Windows has no file without a name: the caller writes under a hidden temporary one.
    opened = kNoHandle;
    return ERROR_NOT_SUPPORTED;
}

TError NameUnnamed(THandle, const std::string&)
{
    return ERROR_NOT_SUPPORTED;
}

void Close(THandle file)
{
    if (file != kNoHandle)
        ::CloseHandle(H(file));
}

TError CloseChecked(THandle file)
{
    return Checked(::CloseHandle(H(file)));
}

TError Duplicate(THandle file, THandle& copy)
{
    HANDLE duplicate = INVALID_HANDLE_VALUE;
    const BOOL done = ::DuplicateHandle(::GetCurrentProcess(), H(file), ::GetCurrentProcess(), &duplicate, 0,
                                        FALSE, DUPLICATE_SAME_ACCESS);
    copy = done ? T(duplicate) : kNoHandle;
    return Checked(done);
}

TError FactsOf(THandle file, TFileFacts& facts)
{
    const DWORD type = ::GetFileType(H(file));
    if (type != FILE_TYPE_DISK) {
        facts = TFileFacts{};
        facts.Kind = TFileKind::Other;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(H(file), &info))
        return static_cast<TError>(::GetLastError());
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    const bool haveBasic = ::GetFileInformationByHandleEx(H(file), FileBasicInfo, &basic, sizeof basic);
    const bool haveStandard = ::GetFileInformationByHandleEx(H(file), FileStandardInfo, &standard, sizeof standard);
    facts.Kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? TFileKind::Link
                 : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)   ? TFileKind::Folder
                                                                        : TFileKind::Regular;
    facts.Size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    facts.Device = info.dwVolumeSerialNumber;
    facts.Id = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    facts.ModifiedNs = Nanoseconds(info.ftLastWriteTime);
    facts.ChangedNs = haveBasic ? Nanoseconds(basic.ChangeTime) : facts.ModifiedNs;
    facts.Owner = 0;
    facts.Mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    facts.Named = info.nNumberOfLinks > 0 && !(haveStandard && standard.DeletePending);
    return 0;
}

TError WhichFileIs(THandle file, TFileFacts& facts)
{
    if (FactsOf(file, facts) == 0)
        return 0;
    // GetFileInformationByHandle reads the attributes, which needs FILE_READ_ATTRIBUTES: a handle opened
    // for writing alone (a shell's ">>") lacks it. The length, links and id are asked for without it.
    FILE_STANDARD_INFO standard{};
    FILE_ID_INFO id{};
    if (!::GetFileInformationByHandleEx(H(file), FileStandardInfo, &standard, sizeof standard) ||
        !::GetFileInformationByHandleEx(H(file), FileIdInfo, &id, sizeof id))
        return static_cast<TError>(::GetLastError());
    facts = TFileFacts{};
    facts.Kind = standard.Directory ? TFileKind::Folder : TFileKind::Regular;
    facts.Size = standard.EndOfFile.QuadPart;
    // The low halves: the 32-bit serial and the 64-bit file index that GetFileInformationByHandle gives.
    facts.Device = static_cast<uint32_t>(id.VolumeSerialNumber);
    uint64_t index = 0;
    std::memcpy(&index, id.FileId.Identifier, sizeof index);
    facts.Id = index;
    facts.Mode = 0666;
    facts.Named = standard.NumberOfLinks > 0 && !standard.DeletePending;
    return 0;
}

TError FactsOfPath(const std::string& path, bool followLinks, TFileFacts& facts)
{
    const std::wstring wide = Win32PathOf(path);
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        const TError error = FactsOf(T(handle), facts);
        ::CloseHandle(handle);
        return error;
    }
    const DWORD error = ::GetLastError();
    // A file being removed cannot be opened, but its folder still lists it.
    WIN32_FIND_DATAW found{};
    const HANDLE search = error == ERROR_ACCESS_DENIED ? ::FindFirstFileW(wide.c_str(), &found) : INVALID_HANDLE_VALUE;
    if (search == INVALID_HANDLE_VALUE)
        return static_cast<TError>(error);
    ::FindClose(search);
    facts = TFileFacts{};
    facts.Kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TFileKind::Folder : TFileKind::Regular;
    facts.Size = static_cast<int64_t>((uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
    facts.ModifiedNs = facts.ChangedNs = Nanoseconds(found.ftLastWriteTime);
    facts.Mode = 0666;
    return 0;
}

TError ReadAt(THandle file, void* buffer, std::size_t count, int64_t offset, std::size_t& done)
{
    OVERLAPPED where = At(offset);
    DWORD got = 0;
    done = 0;
    if (!::ReadFile(H(file), buffer, Chunk(count), &got, &where)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_HANDLE_EOF ? 0 : static_cast<TError>(error);
    }
    done = got;
    return 0;
}

TError WriteAt(THandle file, const void* buffer, std::size_t count, int64_t offset, std::size_t& done)
{
    OVERLAPPED where = At(offset);
    DWORD put = 0;
    const BOOL ok = ::WriteFile(H(file), buffer, Chunk(count), &put, &where);
    done = put;
    return Checked(ok);
}

TError ReadStream(THandle file, void* buffer, std::size_t count, std::size_t& done)
{
    DWORD got = 0;
    done = 0;
    if (!::ReadFile(H(file), buffer, Chunk(count), &got, nullptr)) {
        const DWORD error = ::GetLastError();
        // A pipe whose writer is gone has ended.
        return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : static_cast<TError>(error);
    }
    done = got;
    return 0;
}

TError WriteStream(THandle file, const void* buffer, std::size_t count, std::size_t& done)
{
    DWORD put = 0;
    const BOOL ok = ::WriteFile(H(file), buffer, Chunk(count), &put, nullptr);
    done = put;
    return Checked(ok);
}

TError CopyInSystem(THandle, int64_t, THandle, int64_t, std::size_t, std::size_t& done)
{
    done = 0;
    return ERROR_NOT_SUPPORTED;
}

TError Truncate(THandle file, int64_t length)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    return Checked(::SetFileInformationByHandle(H(file), FileEndOfFileInfo, &end, sizeof end));
}

TError Flush(THandle file)
{
    return Checked(::FlushFileBuffers(H(file)));
}

TError FlushData(THandle file)
{
    // Windows flushes a file's bytes and its metadata together.
    return Checked(::FlushFileBuffers(H(file)));
}

void Reserve(THandle file, int64_t length)
{
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = length;
    ::SetFileInformationByHandle(H(file), FileAllocationInfo, &allocation, sizeof allocation);
}

TError FlushFilesystem(THandle)
{
    // Flushing a volume takes an administrator: each file is flushed on its own instead.
    return ERROR_NOT_SUPPORTED;
}

void StartWriteback(THandle, int64_t, int64_t) {}

TError SetMode(THandle, unsigned)
{
    // No permission bits; a read-only attribute copied over would keep the next commit from renaming.
    return 0;
}

// A new file takes the folder's inherited access list, as the old one had.
TError SetOwner(THandle, uint32_t, uint32_t)
{
    return 0;
}

TError SetGroup(THandle, uint32_t)
{
    return 0;
}

TError TryLock(THandle file, TLockKind kind)
{
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    // One lock per handle: a shared one goes before the exclusive one is asked for.
    ::UnlockFileEx(H(file), 0, 1, 0, &where);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == TLockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(H(file), flags, 0, 1, 0, &where))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_IO_PENDING ? ERROR_LOCK_VIOLATION : static_cast<TError>(error);
}

TError Rename(const std::string& from, const std::string& to)
{
    return Checked(::MoveFileExW(Win32PathOf(from).c_str(), Win32PathOf(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

TError Exchange(const std::string&, const std::string&)
{
    // No exchange in one step: the old file is set aside first (SafeRewrite.h).
    return ERROR_NOT_SUPPORTED;
}

TError Link(const std::string& existing, const std::string& newPath)
{
    return Checked(::CreateHardLinkW(Win32PathOf(newPath).c_str(), Win32PathOf(existing).c_str(), nullptr));
}

TError Remove(const std::string& path)
{
    const std::wstring wide = Win32PathOf(path);
    // The name must go at once, as on POSIX, even while others hold the file open (a reader of an old
    // data file set aside): a removed file's name otherwise stays taken until the last of them closes
    // it, and the next change that sets a file aside under that name is refused. Windows 10 on NTFS
    // does so when asked; elsewhere (Wine, FAT, older Windows) the file is first renamed to a name no
    // one asks for, a temporary one beside it (a command killed between the two steps leaves it as a
    // temporary of a file of that name, or as an inert hidden file).
    const HANDLE file = ::CreateFileW(wide.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<TError>(::GetLastError());
    FILE_DISPOSITION_INFO_EX disposition{};
    disposition.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS;
    const BOOL removed = ::SetFileInformationByHandle(file, kFileDispositionInfoEx, &disposition, sizeof disposition);
    ::CloseHandle(file);
    if (removed)
        return 0;
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::wstring parked = Win32PathOf(path + "." + std::to_string(random() % 1000000000) + ".tmp");
    if (::MoveFileExW(wide.c_str(), parked.c_str(), 0)) {
        if (::DeleteFileW(parked.c_str()))
            return 0;
        const DWORD error = ::GetLastError();
        ::MoveFileExW(parked.c_str(), wide.c_str(), 0);
        return static_cast<TError>(error);
    }
    return Checked(::DeleteFileW(wide.c_str()));
}

TError CheckWritable(const std::string& path)
{
    const std::wstring wide = Win32PathOf(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return static_cast<TError>(::GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_ACCESS_DENIED;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return static_cast<TError>(::GetLastError());
    ::CloseHandle(handle);
    return 0;
}

TError FlushFolder(const std::string& folder)
{
    const HANDLE handle = ::CreateFileW(Win32PathOf(folder).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder that cannot be opened for flushing has had its names written through (MOVEFILE_WRITE_THROUGH).
        return error == ERROR_ACCESS_DENIED ? 0 : static_cast<TError>(error);
    }
    const BOOL flushed = ::FlushFileBuffers(handle);
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!flushed && error != ERROR_ACCESS_DENIED && error != ERROR_INVALID_FUNCTION && error != ERROR_INVALID_HANDLE &&
        error != ERROR_NOT_SUPPORTED)
        return static_cast<TError>(error);
    return 0;
}

TError ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    // The find data tells every file's kind anyway.
    std::vector<TFolderEntry> entries;
    const TError error = ListFolderEntries(folder, entries);
    for (TFolderEntry& entry : entries)
        names.push_back(std::move(entry.Name));
    return error;
}

TError ListFolderEntries(const std::string& folder, std::vector<TFolderEntry>& entries)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Win32PathOf(folder + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<TError>(error);
    }
    do {
        TFolderEntry listed{Utf8FromWide(found.cFileName)};
        if (listed.Name == "." || listed.Name == "..")
            continue;
        listed.Kind = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? TFileKind::Link
                      : (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)   ? TFileKind::Folder
                                                                              : TFileKind::Regular;
        entries.push_back(std::move(listed));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return 0;
}

std::string RealPath(const std::string& path)
{
    const HANDLE handle = ::CreateFileW(Win32PathOf(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring real(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), 0);
    if (length >= real.size()) {
        real.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), 0);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= real.size())
        return {};
    real.resize(length);
    if (real.starts_with(L"\\\\?\\UNC\\"))
        real = L"\\\\" + real.substr(8);
    else if (real.starts_with(L"\\\\?\\"))
        real = real.substr(4);
    // Spelled with '/', as the program joins names to it.
    std::replace(real.begin(), real.end(), L'\\', L'/');
    return Utf8FromWide(real);
}

std::string PathOfOpenFile(THandle)
{
    return {};
}

TError CreateSelfRemovingTemporary(THandle& opened, std::string& path)
{
    opened = kNoHandle;
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size())
        return static_cast<TError>(::GetLastError());
    folder.resize(length);
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + L"soundbank-" + std::to_wstring(random() % 1000000000) + L".tmp";
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            opened = T(file);
            path = Utf8FromWide(name);
            std::replace(path.begin(), path.end(), '\\', '/');
            return 0;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return static_cast<TError>(::GetLastError());
    }
    return ERROR_FILE_EXISTS;
}

std::filesystem::path FsPath(const std::string& utf8)
{
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    return Utf8FromWide(path.generic_wstring());
}

TError ErrorOf(const std::error_code& error)
{
    if (error.category() == std::system_category())
        return error.value();
    // The C library's errno, as libstdc++ reports most of its failures here.
    switch (error.value()) {
    case 0: return 0;
    case ENOENT: return ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_DIRECTORY;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EIO: return ERROR_IO_DEVICE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace Native

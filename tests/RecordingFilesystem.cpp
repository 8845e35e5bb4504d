#define FUSE_USE_VERSION 31
#include "RecordingFilesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "ChildProcess.h"

// What the serving thread keeps: which file each name and each open
// descriptor stands for, and the recording. Touched by that thread only
// while mounted, and by the test only after Unmount() has joined it.
struct TRecordingFilesystem::TState {
    std::string Backing;
    bool RenameExchange = true;
    std::map<std::string, uint64_t> Names;  // "/name" as FUSE gives it
    std::map<int, uint64_t> Open;           // descriptor in the backing folder → file
    uint64_t NextFile = 1;
    TFsRecording Recording;
    mutable std::mutex Recorded;  // the test asks how far the recording is while the thread serves

    std::string Real(const char* path) const { return Backing + path; }
    // The file a name stands for; one the recording never saw made (put there from outside) is a new one.
    uint64_t FileNamed(const char* path)
    {
        const auto [entry, added] = Names.try_emplace(path, NextFile);
        NextFile += added;
        return entry->second;
    }
    uint64_t FileOpenAs(int fd) const
    {
        const auto entry = Open.find(fd);
        return entry == Open.end() ? 0 : entry->second;
    }
    void Record(TFsOperation operation)
    {
        const std::lock_guard<std::mutex> hold(Recorded);
        Recording.Operations.push_back(std::move(operation));
    }
};

namespace {

using TState = TRecordingFilesystem::TState;
using TKind = TFsOperation::TKind;

TState& State()
{
    return *static_cast<TState*>(fuse_get_context()->private_data);
}

std::string NameOf(const char* path)
{
    return std::string(path).substr(1);
}

int Result(int result)
{
    return result < 0 ? -errno : 0;
}

int Descriptor(const fuse_file_info* fi)
{
    return static_cast<int>(fi->fh);
}

void* Init(fuse_conn_info*, fuse_config* config)
{
    // Removing an open file removes it, instead of hiding it under a new name.
    config->hard_remove = 1;
    config->kernel_cache = 0;
    return fuse_get_context()->private_data;
}

int Getattr(const char* path, struct stat* st, fuse_file_info* fi)
{
    return Result(fi ? ::fstat(Descriptor(fi), st) : ::lstat(State().Real(path).c_str(), st));
}

int Readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* folder = ::opendir(State().Real(path).c_str());
    if (!folder)
        return -errno;
    while (const dirent* entry = ::readdir(folder))
        fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    ::closedir(folder);
    return 0;
}

int Open(const char* path, fuse_file_info* fi)
{
    TState& state = State();
    const int fd = ::open(state.Real(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    const uint64_t file = state.FileNamed(path);
    state.Open[fd] = file;
    if (fi->flags & O_TRUNC)
        state.Record({TKind::Truncate, {}, {}, file, 0, {}});
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi)
{
    TState& state = State();
    const int fd = ::open(state.Real(path).c_str(), fi->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    const uint64_t file = state.NextFile++;
    state.Names[path] = file;
    state.Open[fd] = file;
    state.Record({TKind::Create, NameOf(path), {}, file, 0, {}});
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    const ssize_t n = ::pread(Descriptor(fi), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    TState& state = State();
    const ssize_t n = ::pwrite(Descriptor(fi), buffer, size, offset);
    if (n < 0)
        return -errno;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
    state.Record({TKind::Write, {}, {}, state.FileOpenAs(Descriptor(fi)), offset, TBytes(bytes, bytes + n)});
    return static_cast<int>(n);
}

int Truncate(const char* path, off_t length, fuse_file_info* fi)
{
    TState& state = State();
    const int result = fi ? ::ftruncate(Descriptor(fi), length) : ::truncate(state.Real(path).c_str(), length);
    if (result < 0)
        return -errno;
    state.Record({TKind::Truncate, {}, {}, fi ? state.FileOpenAs(Descriptor(fi)) : state.FileNamed(path), length, {}});
    return 0;
}

int Fsync(const char*, int, fuse_file_info* fi)
{
    TState& state = State();
    state.Record({TKind::SyncFile, {}, {}, state.FileOpenAs(Descriptor(fi)), 0, {}});
    return 0;
}

int Fsyncdir(const char*, int, fuse_file_info*)
{
    State().Record({TKind::SyncFolder, {}, {}, 0, 0, {}});
    return 0;
}

int Flush(const char*, fuse_file_info*)
{
    return 0;
}

int Release(const char*, fuse_file_info* fi)
{
    State().Open.erase(Descriptor(fi));
    ::close(Descriptor(fi));
    return 0;
}

int Rename(const char* from, const char* to, unsigned int flags)
{
    TState& state = State();
    const bool exchange = (flags & RENAME_EXCHANGE) != 0;
    if (exchange && !state.RenameExchange)
        return -EINVAL;
    if (::renameat2(AT_FDCWD, state.Real(from).c_str(), AT_FDCWD, state.Real(to).c_str(), flags) != 0)
        return -errno;
    const uint64_t moved = state.FileNamed(from);
    const auto target = state.Names.find(to);
    uint64_t other = 0;
    if (exchange) {
        other = state.FileNamed(to);
        state.Names[from] = other;
        state.Names[to] = moved;
    } else if (target != state.Names.end() && target->second == moved) {
        return 0;  // two names of one file: nothing changes
    } else {
        state.Names[to] = moved;
        state.Names.erase(from);
    }
    state.Record({exchange ? TKind::Exchange : TKind::Rename, NameOf(from), NameOf(to), moved, 0, {}, other});
    return 0;
}

int Link(const char* from, const char* to)
{
    TState& state = State();
    if (::link(state.Real(from).c_str(), state.Real(to).c_str()) != 0)
        return -errno;
    state.Names[to] = state.FileNamed(from);
    state.Record({TKind::Link, NameOf(from), NameOf(to), state.Names[to], 0, {}});
    return 0;
}

int Unlink(const char* path)
{
    TState& state = State();
    if (::unlink(state.Real(path).c_str()) != 0)
        return -errno;
    state.Record({TKind::Unlink, NameOf(path), {}, state.FileNamed(path), 0, {}});
    state.Names.erase(path);
    return 0;
}

int Chmod(const char* path, mode_t mode, fuse_file_info* fi)
{
    return Result(fi ? ::fchmod(Descriptor(fi), mode) : ::chmod(State().Real(path).c_str(), mode));
}

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi)
{
    return Result(fi ? ::fchown(Descriptor(fi), uid, gid) : ::lchown(State().Real(path).c_str(), uid, gid));
}

int Utimens(const char* path, const timespec times[2], fuse_file_info* fi)
{
    return Result(fi ? ::futimens(Descriptor(fi), times)
                     : ::utimensat(AT_FDCWD, State().Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Statfs(const char* path, struct statvfs* st)
{
    return Result(::statvfs(State().Real(path).c_str(), st));
}

fuse_operations Operations()
{
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = Getattr;
    ops.readdir = Readdir;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.truncate = Truncate;
    ops.fsync = Fsync;
    ops.fsyncdir = Fsyncdir;
    ops.flush = Flush;
    ops.release = Release;
    ops.rename = Rename;
    ops.link = Link;
    ops.unlink = Unlink;
    ops.chmod = Chmod;
    ops.chown = Chown;
    ops.utimens = Utimens;
    ops.statfs = Statfs;
    return ops;
}

bool Executable(const char* path)
{
    return ::access(path, X_OK) == 0;
}

}  // namespace

TRecordingFilesystem::TRecordingFilesystem(bool renameExchange) : state_(std::make_unique<TState>())
{
    state_->RenameExchange = renameExchange;
}

TRecordingFilesystem::~TRecordingFilesystem()
{
    if (mounted_)
        Unmount();
}

std::string TRecordingFilesystem::Unavailable()
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "/dev/fuse cannot be opened here, so no FUSE filesystem can be mounted";
    if (::geteuid() != 0 && !Executable("/usr/bin/fusermount3") && !Executable("/bin/fusermount3"))
        return "fusermount3 is not installed (package fuse3), and only root mounts without it";
    return {};
}

bool TRecordingFilesystem::Mount()
{
    failure_ = Unavailable();
    if (!failure_.empty())
        return false;
    state_->Backing = backing_.Path();
    std::map<ino_t, uint64_t> fileOfInode;  // names that are links of one file are one file
    for (const auto& entry : std::filesystem::directory_iterator(backing_.Path())) {
        const std::string name = entry.path().filename().string();
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0) {
            failure_ = "cannot look at " + entry.path().string();
            return false;
        }
        const auto [known, added] = fileOfInode.try_emplace(st.st_ino, state_->NextFile);
        state_->NextFile += added;
        state_->Names["/" + name] = known->second;
        state_->Recording.Names[name] = known->second;
        if (added)
            state_->Recording.Contents[known->second] = ReadBytes(entry.path().string());
    }
    const char* argv[] = {"recording_filesystem", "-o", "fsname=recording,subtype=recording"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    const fuse_operations ops = Operations();
    fuse_ = fuse_new(&args, &ops, sizeof ops, state_.get());
    fuse_opt_free_args(&args);
    if (!fuse_) {
        failure_ = "libfuse3 could not set up a filesystem";
        return false;
    }
    if (fuse_mount(fuse_, Path().c_str()) != 0) {
        fuse_destroy(fuse_);
        fuse_ = nullptr;
        failure_ = "cannot mount a FUSE filesystem on " + Path() + " (no right to mount here?)";
        return false;
    }
    loop_ = std::thread([fuse = fuse_] { fuse_loop(fuse); });
    mounted_ = true;
    return true;
}

std::size_t TRecordingFilesystem::OperationsSoFar() const
{
    const std::lock_guard<std::mutex> hold(state_->Recorded);
    return state_->Recording.Operations.size();
}

TFsRecording TRecordingFilesystem::Unmount()
{
    if (!mounted_)
        return state_->Recording;
    // Unmounting ends the connection, and with it the serving loop.
    if (::geteuid() == 0)
        ::umount2(Path().c_str(), MNT_DETACH);
    else
        RunProcess(Executable("/usr/bin/fusermount3") ? "/usr/bin/fusermount3" : "/bin/fusermount3",
                   {"-u", "-z", Path()});
    loop_.join();
    fuse_unmount(fuse_);
    fuse_destroy(fuse_);
    fuse_ = nullptr;
    mounted_ = false;
    for (const auto& [fd, file] : state_->Open)
        ::close(fd);
    state_->Open.clear();
    return state_->Recording;
}

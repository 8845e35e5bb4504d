#include "bank/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/FaultInjection.h"

namespace {

std::atomic<unsigned> temporaryCount{0};

// ".NAME.<pid>-<n>.tmp": the owner's process id, so the next run can tell a dead owner's file.
std::string TemporaryPrefix(const std::string& name)
{
    return "." + name + ".";
}

void RemoveDeadOwnersFiles(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = TemporaryPrefix(name);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        if (found.size() <= prefix.size() + 4 || found.compare(0, prefix.size(), prefix) != 0 ||
            !found.ends_with(".tmp"))
            continue;
        const std::string middle = found.substr(prefix.size(), found.size() - prefix.size() - 4);
        const auto dash = middle.find('-');
        if (dash == 0 || dash == std::string::npos || middle.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const long owner = std::stol(middle.substr(0, dash));
        if (owner > 0 && ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
            stale.push_back(folder + "/" + found);
    }
    ::closedir(dir);
    for (const std::string& path : stale)
        RemoveFileQuietly(path);
}

std::string NewTemporaryName(const std::string& folder, const std::string& name)
{
    return folder + "/" + TemporaryPrefix(name) + std::to_string(::getpid()) + "-" +
           std::to_string(temporaryCount++) + ".tmp";
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path, const std::vector<std::string>& protectedFiles)
{
    for (const std::string& own : protectedFiles)
        if (SameFile(path, own))
            throw TBankError("The output file " + path + " is one of the bank's own files");

    FaultInjection::EnterStep(FaultInjection::TStepKind::Other);
    if (path == "-") {
        const int fd = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            throw IoErrorFromErrno(errno, "standard output");
        file_ = TFile::FromDescriptor(fd, "standard output", true);
        inPlace_ = true;
        return;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            throw TIoError(IoCode::AccessDenied, path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            throw IoErrorFromErrno(errno, path);
        file_ = TFile::FromDescriptor(fd, path, true);
        inPlace_ = true;
        return;
    }

    // A link to a file is followed, so the link stays a link.
    target_ = FileExists(path) ? ResolvedPath(path) : path;
    const std::string folder = FolderOf(target_);
    const std::string name = FileNameOf(target_);
    RemoveDeadOwnersFiles(folder, name);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        unnamed_ = true;
    } else {
        tempPath_ = NewTemporaryName(folder, name);
        fd = ::open(tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            throw IoErrorFromErrno(errno, errno == EEXIST ? tempPath_ : path);
    }
    file_ = TFile::FromDescriptor(fd, unnamed_ ? path : tempPath_, false);
}

TOutputFile::~TOutputFile()
{
    if (!committed_ && !tempPath_.empty())
        RemoveFileQuietly(tempPath_);
}

void TOutputFile::Commit()
{
    if (inPlace_) {
        file_.Close();
        committed_ = true;
        return;
    }
    file_.Flush();
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        file_.SetMode(st.st_mode & 07777);
    if (unnamed_) {
        // An unnamed file gets a name only now, complete, for the instant before the rename.
        FaultInjection::EnterStep(FaultInjection::TStepKind::Other);
        tempPath_ = NewTemporaryName(FolderOf(target_), FileNameOf(target_));
        const std::string self = "/proc/self/fd/" + std::to_string(file_.Descriptor());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int err = errno;
            tempPath_.clear();
            throw IoErrorFromErrno(err, target_);
        }
    }
    file_.Close();
    RenameFile(tempPath_, target_);
    committed_ = true;
    SyncFolderQuietly(target_);
}

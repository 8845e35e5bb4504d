#include "transactions/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <cerrno>
#include <random>
#include <utility>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/FileStepSeam.h"
#include "bank/HiddenNames.h"
#include "transactions/OutputFolder.h"

namespace {

std::string NewTemporaryName(const std::string& folder, const std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return folder + "/" + HiddenStem(name) + "." + std::to_string(random() % 1000000000) + kOutputTemporarySuffix;
}

// Marks the writer's file as alive; see RemoveDeadOutputWriters.
void HoldWhileWriting(int fd)
{
    ::flock(fd, LOCK_EX | LOCK_NB);
}

// `aNamed`: whether anything is named `a` (FileExists), known already.
bool SameFile(const std::string& a, bool aNamed, const std::string& b)
{
    struct stat sa {}, sb {};
    const bool aExists = aNamed && ::stat(a.c_str(), &sa) == 0;
    const bool bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists && bExists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A name that is not there is not a file that is (and spelling it out
    // costs a readlink for every folder of both paths, for every file of a batch).
    if (aExists != bExists)
        return false;
    return ResolvedPath(a) == ResolvedPath(b);
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path, const std::vector<std::string>& protectedFiles,
                         TOutputFolder* batch)
{
    // Looked up once: a batch asks for thousands of new names.
    const bool named = FileExists(path);
    for (const std::string& own : protectedFiles)
        if (SameFile(path, named, own))
            throw TBankError("The output file " + path + " is one of the bank's own files");
    if (IsHiddenWorkingName(FileNameOf(named ? ResolvedPath(path) : path)))
        throw TBankError("The output file " + path +
                         " has the name of a bank's hidden working file (a lock, journal or kept copy); choose "
                         "another name");

    FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
    if (path == "-") {
        const int fd = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            throw IoErrorFromErrno(errno, "standard output");
        file_ = TFile::FromDescriptor(fd, "standard output", true);
        inPlace_ = true;
        return;
    }
    struct stat st {};
    if (named && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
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
    target_ = named ? ResolvedPath(path) : path;
    const std::string folder = FolderOf(target_);
    const std::string name = FileNameOf(target_);
    if (batch && batch->Is(folder))
        batch_ = batch;  // which has removed the dead writers' files already
    else
        RemoveDeadOutputWriters(folder, name);
    // An unnamed file is no one's to find until it has a name (PutInPlace holds it then).
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        unnamed_ = true;
    } else {
        for (int attempt = 0; fd < 0; ++attempt) {
            tempPath_ = NewTemporaryName(folder, name);
            fd = ::open(tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 100))
                throw IoErrorFromErrno(errno, path);
            if (fd < 0)
                continue;
            HoldWhileWriting(fd);
            if (!StillNamedBy(fd, tempPath_)) {
                ::close(fd);  // taken for a dead writer's before it was held
                fd = -1;
            }
        }
    }
    file_ = TFile::FromDescriptor(fd, unnamed_ ? path : tempPath_, false);
    // A file flushed on its own is written out as it is written; the files of
    // a batch are started together when their group is flushed.
    if (!batch_)
        file_.WriteBehind();
}

TOutputFile::~TOutputFile()
{
    if (!committed_ && !tempPath_.empty())
        RemoveFileQuietly(tempPath_);
}

void PutInPlace(TFinishedOutput& output)
{
    try {
        if (output.TemporaryPath.empty()) {
            FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
            const std::string self = "/proc/self/fd/" + std::to_string(output.File.Descriptor());
            // A new name: the complete file takes it in one step (most outputs, every file of a batch
            // into a new folder), without a temporary name and a rename.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, output.Target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                try {
                    output.File.Close();
                } catch (...) {
                    RemoveFileQuietly(output.Target);
                    throw;
                }
                return;
            }
            if (errno != EEXIST)
                throw IoErrorFromErrno(errno, output.Target);
        }
        struct stat st {};
        if (::stat(output.Target.c_str(), &st) == 0)
            output.File.SetMode(st.st_mode & 07777);
        if (output.TemporaryPath.empty()) {
            // An unnamed file gets a name only now, complete, for the instant before the rename; held,
            // so that no other writer takes it for a dead one's.
            FileStepSeam::Enter(FileStepSeam::TStepKind::Other);
            HoldWhileWriting(output.File.Descriptor());
            const std::string name = NewTemporaryName(FolderOf(output.Target), FileNameOf(output.Target));
            const std::string self = "/proc/self/fd/" + std::to_string(output.File.Descriptor());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
                throw IoErrorFromErrno(errno, output.Target);
            output.TemporaryPath = name;
        }
        output.File.Close();
        RenameFile(output.TemporaryPath, output.Target);
    } catch (...) {
        DropQuietly(output);
        throw;
    }
}

void DropQuietly(TFinishedOutput& output)
{
    if (!output.TemporaryPath.empty())
        RemoveFileQuietly(std::exchange(output.TemporaryPath, {}));
    output.File = TFile();
}

void TOutputFile::Commit()
{
    if (inPlace_) {
        file_.Close();
        committed_ = true;
        return;
    }
    TFinishedOutput finished{std::move(file_), target_, std::exchange(tempPath_, {})};
    committed_ = true;  // the temporary name is the finished output's now
    if (batch_) {
        batch_->Hold(std::move(finished));
        return;
    }
    try {
        finished.File.Flush();
    } catch (...) {
        DropQuietly(finished);
        throw;
    }
    PutInPlace(finished);
    SyncFolderQuietly(target_);
}

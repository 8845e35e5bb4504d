#include "SafeRewrite.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "BankError.h"
#include "BankPath.h"

namespace {

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HiddenBeside(const std::string& target, const std::string& suffix)
{
    return FolderOf(target) + "/." + BaseNameOf(target) + suffix;
}

std::string BackupPathOf(const std::string& target) { return HiddenBeside(target, ".rollback"); }
std::string JournalPathOf(const std::string& dataTarget) { return HiddenBeside(dataTarget, ".commit"); }

// One step of undoing a change. A "restore" puts the backup (a second link
// to the old file) back in place of the target, or removes a target that did
// not exist before; a "truncate" cuts a file back to its old length.
struct TUndoStep {
    enum class TKind { Restore, Truncate } Kind;
    std::string Path;
    std::string Backup;  // Restore: empty when there was no old file
    int64_t Length = 0;  // Truncate
};

std::string Encode(const std::vector<TUndoStep>& steps)
{
    std::string text;
    for (const TUndoStep& step : steps) {
        if (step.Kind == TUndoStep::TKind::Restore)
            text += "restore\t" + step.Path + '\t' + step.Backup + '\n';
        else
            text += "truncate\t" + step.Path + '\t' + std::to_string(step.Length) + '\n';
    }
    return text;
}

std::vector<TUndoStep> Decode(std::istream& in)
{
    std::vector<TUndoStep> steps;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string kind = line.substr(0, first);
        const std::string path = line.substr(first + 1, second - first - 1);
        const std::string last = line.substr(second + 1);
        if (kind == "restore")
            steps.push_back({TUndoStep::TKind::Restore, path, last, 0});
        else if (kind == "truncate")
            steps.push_back({TUndoStep::TKind::Truncate, path, "", std::stoll(last)});
    }
    return steps;
}

// Written whole under a temporary name and renamed, so a journal that exists
// is complete.
void WriteJournal(const std::string& path, const std::vector<TUndoStep>& steps)
{
    const std::string text = Encode(steps);
    TFile file = TFile::CreateTemporaryBeside(path);
    const std::string temp = file.Path();
    try {
        file.WriteExactly(text.data(), static_cast<int64_t>(text.size()));
        file.Flush();
        file.Close();
        RenameFile(temp, path);
    } catch (...) {
        RemoveFileQuietly(temp);
        throw;
    }
    SyncFolderQuietly(path);
}

// Returns the errno of the first step that failed, or 0.
int Undo(const std::vector<TUndoStep>& steps)
{
    int failure = 0;
    const auto note = [&failure](bool ok) {
        if (!ok && failure == 0)
            failure = errno;
    };
    for (const TUndoStep& step : steps) {
        if (step.Kind == TUndoStep::TKind::Truncate) {
            note(::truncate(step.Path.c_str(), step.Length) == 0 || errno == ENOENT);
        } else if (step.Backup.empty()) {
            note(::unlink(step.Path.c_str()) == 0 || errno == ENOENT);
        } else if (FileExists(step.Backup)) {
            note(::rename(step.Backup.c_str(), step.Path.c_str()) == 0);
            RemoveFileQuietly(step.Backup);  // a rename between two links to one file leaves both
        }
    }
    for (const TUndoStep& step : steps)
        SyncFolderQuietly(step.Path);
    return failure;
}

// Undoes the steps and drops the journal; a journal whose undo failed stays
// for the next command to try again.
void UndoQuietly(const std::vector<TUndoStep>& steps, const std::string& journal)
{
    if (Undo(steps) == 0)
        RemoveFileQuietly(journal);
}

// Temporary files of dead processes: ".NAME.<number>.tmp" beside a target.
void RemoveTemporariesOf(const std::string& target)
{
    const std::string prefix = "." + StripLeadingDots(BaseNameOf(target)) + ".";
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (!folder)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (middle.find_first_not_of("0123456789") == std::string::npos)
            stale.push_back(FolderOf(target) + "/" + name);
    }
    ::closedir(folder);
    for (const std::string& path : stale)
        RemoveFileQuietly(path);
}

}  // namespace

TReplacement::TReplacement(const std::string& target) : target_(ResolvedPath(target))
{
    file_ = TFile::CreateTemporaryBeside(target_);
    tempPath_ = file_.Path();
}

TReplacement::~TReplacement()
{
    if (!committed_)
        RemoveFileQuietly(tempPath_);
}

void TReplacement::Finish()
{
    file_.Flush();
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        file_.SetMode(st.st_mode & 07777);
    file_.Close();
}

void CommitReplacements(const std::vector<TReplacement*>& replacements)
{
    for (TReplacement* r : replacements)
        r->Finish();

    if (replacements.size() == 1) {
        TReplacement& only = *replacements.front();
        RenameFile(only.tempPath_, only.target_);
        only.committed_ = true;
        SyncFolderQuietly(only.target_);
        return;
    }

    // Every old file keeps a second name until all new ones are in place.
    std::vector<TUndoStep> steps;
    const auto removeBackups = [&steps] {
        for (const TUndoStep& step : steps)
            if (!step.Backup.empty())
                RemoveFileQuietly(step.Backup);
    };
    const std::string journal = JournalPathOf(replacements.front()->target_);
    try {
        for (TReplacement* r : replacements) {
            TUndoStep step{TUndoStep::TKind::Restore, r->target_, "", 0};
            if (FileExists(r->target_)) {
                step.Backup = BackupPathOf(r->target_);
                RemoveFileQuietly(step.Backup);
                steps.push_back(step);
                LinkFile(r->target_, step.Backup);
            } else {
                steps.push_back(step);
            }
        }
        WriteJournal(journal, steps);
    } catch (...) {
        removeBackups();
        throw;
    }

    try {
        for (TReplacement* r : replacements)
            RenameFile(r->tempPath_, r->target_);
        for (TReplacement* r : replacements)
            SyncFolderQuietly(r->target_);
        RemoveFile(journal);  // the commit point
    } catch (...) {
        UndoQuietly(steps, journal);
        throw;
    }
    for (TReplacement* r : replacements)
        r->committed_ = true;
    SyncFolderQuietly(journal);
    removeBackups();
}

namespace {

std::vector<TUndoStep> TruncateSteps(const std::vector<std::pair<std::string, int64_t>>& lengths)
{
    std::vector<TUndoStep> steps;
    for (const auto& [path, length] : lengths)
        steps.push_back({TUndoStep::TKind::Truncate, path, "", length});
    return steps;
}

}  // namespace

TAppendJournal::TAppendJournal(const std::string& dataPath,
                               const std::vector<std::pair<std::string, int64_t>>& lengths)
    : journal_(JournalPathOf(ResolvedPath(dataPath)))
{
    for (const auto& [path, length] : lengths)
        lengths_.emplace_back(ResolvedPath(path), length);
    WriteJournal(journal_, TruncateSteps(lengths_));
}

TAppendJournal::~TAppendJournal()
{
    if (!committed_)
        UndoQuietly(TruncateSteps(lengths_), journal_);
}

void TAppendJournal::Commit()
{
    RemoveFile(journal_);
    committed_ = true;
    SyncFolderQuietly(journal_);
}

void RepairInterruptedChange(const std::string& dataPath)
{
    const std::string dataTarget = ResolvedPath(dataPath);
    const std::string indexTarget = ResolvedPath(IndexPathOf(dataPath));
    const std::string journal = JournalPathOf(dataTarget);
    std::ifstream in(journal);
    if (in) {
        const int failure = Undo(Decode(in));
        if (failure != 0)
            throw TIoError(IoCodeFromErrno(failure, dataTarget));
        RemoveFileQuietly(journal);
        SyncFolderQuietly(journal);
    }
    // Without a journal, backups are from a commit that had not begun or had finished.
    RemoveFileQuietly(BackupPathOf(dataTarget));
    RemoveFileQuietly(BackupPathOf(indexTarget));
    for (const std::string& target : {dataTarget, indexTarget, journal})
        RemoveTemporariesOf(target);
}

#include "SafeRewrite.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "BankError.h"
#include "BankPath.h"

namespace {

std::string HiddenBeside(const std::string& target, const std::string& suffix)
{
    const auto slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return FolderOf(target) + "/." + base + suffix;
}

std::string BackupPathOf(const std::string& target) { return HiddenBeside(target, ".rollback"); }

// The journal of a commit in progress: present only while targets may be a
// mix of old and new. One line per target: the target, then its backup (or
// nothing when there was no old file).
std::string JournalPathOf(const std::string& dataTarget) { return HiddenBeside(dataTarget, ".commit"); }

void WriteJournal(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string text;
    for (const auto& [target, backup] : entries)
        text += target + '\t' + backup + '\n';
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

void RollBack(const std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [target, backup] : entries) {
        if (backup.empty()) {
            RemoveFileQuietly(target);
        } else if (FileExists(backup)) {
            ::rename(backup.c_str(), target.c_str());
            RemoveFileQuietly(backup);  // rename of two links to one file leaves both
        }
    }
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

    // Keep every old file under a second name until all new ones are in place.
    std::vector<std::pair<std::string, std::string>> entries;
    const auto removeBackups = [&] {
        for (const auto& entry : entries)
            if (!entry.second.empty())
                RemoveFileQuietly(entry.second);
    };
    const std::string journal = JournalPathOf(replacements.front()->target_);
    try {
        for (TReplacement* r : replacements) {
            std::string backup;
            if (FileExists(r->target_)) {
                backup = BackupPathOf(r->target_);
                RemoveFileQuietly(backup);
                entries.emplace_back(r->target_, backup);
                LinkFile(r->target_, backup);
            } else {
                entries.emplace_back(r->target_, backup);
            }
        }
        WriteJournal(journal, entries);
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
        RollBack(entries);
        RemoveFileQuietly(journal);
        throw;
    }
    for (TReplacement* r : replacements)
        r->committed_ = true;
    SyncFolderQuietly(journal);
    removeBackups();
}

void RecoverInterruptedCommit(const std::string& dataPath)
{
    const std::string dataTarget = ResolvedPath(dataPath);
    const std::string journal = JournalPathOf(dataTarget);
    std::ifstream in(journal);
    if (in) {
        // The journal is renamed into place whole, so a present one is complete.
        std::vector<std::pair<std::string, std::string>> entries;
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (tab != std::string::npos)
                entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        }
        RollBack(entries);
        RemoveFileQuietly(journal);
        SyncFolderQuietly(journal);
    }
    // Backups without a journal are from a commit that had not begun or had finished.
    RemoveFileQuietly(BackupPathOf(dataTarget));
    RemoveFileQuietly(BackupPathOf(ResolvedPath(IndexPathOf(dataPath))));
}

#include "transactions/SafeRewrite.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "bank/BankError.h"
#include "transactions/BeforeImageKeeper.h"
#include "transactions/FreedAfterExit.h"
#include "transactions/JournaledChange.h"

namespace {

TFileIdentity RequireIdentity(const std::string& path)
{
    const auto identity = IdentityOf(path);
    if (!identity)
        throw TIoError(IoCode::FileNotFound, path);
    return *identity;
}

}  // namespace

TReplacement::TReplacement(const std::string& target) : target_(target)
{
    file_ = TFile::CreateTemporaryBeside(target_);
    tempPath_ = file_.Path();
}

TReplacement::TReplacement(const std::string& target, const std::string& existing)
    : target_(target), adoptedFrom_(existing)
{
    TFile placeholder = TFile::CreateTemporaryBeside(target_);
    tempPath_ = placeholder.Path();
    placeholder.Close();
    // A second name where the filesystem has them: whatever a failed commit
    // does with the temporary name, `existing` keeps the file.
    ::unlink(tempPath_.c_str());
    linked_ = ::link(existing.c_str(), tempPath_.c_str()) == 0;
    if (!linked_) {
        try {
            RenameFile(existing, tempPath_);
        } catch (...) {
            RemoveFileQuietly(tempPath_);
            throw;
        }
    }
    try {
        file_ = TFile::OpenExisting(tempPath_, TFileAccess::ReadWrite);
    } catch (...) {
        if (linked_)
            RemoveFileQuietly(tempPath_);
        else
            ::rename(tempPath_.c_str(), existing.c_str());
        throw;
    }
}

TReplacement::~TReplacement()
{
    if (committed_)
        return;
    if (adoptedFrom_.empty() || linked_)
        RemoveFileQuietly(tempPath_);
    else
        ::rename(tempPath_.c_str(), adoptedFrom_.c_str());
}

void TReplacement::Finish()
{
    file_.Flush();
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        file_.SetMode(st.st_mode & 07777);
    file_.Close();
}

void CommitRewrite(const TBankChange& bankChange, const std::vector<TReplacement*>& replacements)
{
    const TBankFiles& files = bankChange.Files();
    for (TReplacement* r : replacements)
        r->Finish();

    TJournal journal{files.DataName(), {}};
    for (TReplacement* r : replacements) {
        TJournalStep step;
        step.Kind = TJournalStep::TKind::Rewrite;
        step.Target = FileNameOf(r->target_);
        step.Incoming = FileNameOf(r->tempPath_);
        step.Aside = TBankFiles::AsideName(step.Target);
        const auto old = IdentityOf(r->target_);
        step.HadOld = old.has_value();
        step.Old = old.value_or(TFileIdentity{});
        step.New = RequireIdentity(r->tempPath_);
        journal.Steps.push_back(std::move(step));
    }
    for (const TJournalStep& step : journal.Steps)
        RemoveFileQuietly(files.PathOf(step.Aside));
    TJournaledChange change(files);
    change.Begin(std::move(journal));

    // Where each old file is once its new version is in place.
    std::vector<std::string> oldPaths(replacements.size());
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        const TJournalStep& step = change.Journal().Steps[k];
        const std::string& target = replacements[k]->target_;
        const std::string& incoming = replacements[k]->tempPath_;
        if (step.HadOld && !ExchangeFiles(incoming, target)) {
            RenameFile(target, files.PathOf(step.Aside));
            RenameFile(incoming, target);
            oldPaths[k] = files.PathOf(step.Aside);
        } else if (!step.HadOld) {
            RenameFile(incoming, target);
        } else {
            oldPaths[k] = incoming;
        }
    }
    // The new names must be on the disk before the journal that could undo them goes.
    SyncFolder(files.JournalPath());
    change.Commit({}, [&] {
        for (TReplacement* r : replacements)
            r->committed_ = true;
        if (IBeforeImageKeeper* keeper = bankChange.Keeper())
            for (std::size_t k = 0; k < replacements.size(); ++k)
                keeper->KeepOldFile(replacements[k]->target_, oldPaths[k]);
        // The old files, now under the temporary or aside names.
        for (const TJournalStep& step : change.Journal().Steps) {
            RemoveOldFileQuietly(files.PathOf(step.Incoming));
            RemoveOldFileQuietly(files.PathOf(step.Aside));
        }
    });
}

#include "transactions/SafeRewrite.h"

#include "bank/BankError.h"
#include "system/NativeFiles.h"
#include "transactions/BeforeImageKeeper.h"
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
    Native::Remove(tempPath_);
    linked_ = Native::Link(existing, tempPath_) == 0;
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
            Native::Rename(tempPath_, existing);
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
        Native::Rename(tempPath_, adoptedFrom_);
}

void TReplacement::Finish()
{
    // The old file's owner, group and permissions, before the flush that puts them on the disk with the bytes:
    // a rewrite by root (or by a member of the bank's group) leaves the bank its owner's.
    Native::TFileFacts st;
    if (Native::FactsOfPath(target_, true, st) == 0) {
        file_.KeepOwnerWherePossible(st.Owner, st.Group);
        file_.SetMode(st.Mode);
    }
    file_.Flush();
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
        if (step.HadOld)
            TellApart(step.Old, r->target_, step.New, r->tempPath_);  // J6
        journal.Steps.push_back(std::move(step));
    }
    for (const TJournalStep& step : journal.Steps)
        RemoveFileQuietly(files.PathOf(step.Aside));
    TJournaledChange change(files);
    change.Begin(std::move(journal));

    // Where each old file is once its new version is in place.
    std::vector<std::string> oldPaths(replacements.size());
    std::vector<std::size_t> setAside;
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        const TJournalStep& step = change.Journal().Steps[k];
        const std::string& target = replacements[k]->target_;
        const std::string& incoming = replacements[k]->tempPath_;
        if (step.HadOld && !ExchangeFiles(incoming, target)) {
            RenameFile(target, files.PathOf(step.Aside));
            oldPaths[k] = files.PathOf(step.Aside);
            setAside.push_back(k);
        } else if (!step.HadOld) {
            RenameFile(incoming, target);
        } else {
            oldPaths[k] = incoming;
        }
    }
    if (!setAside.empty()) {
        // The old files' aside names must be on the disk before the new
        // files take their names: a filesystem that does not keep name
        // changes in order (no journal for them, as on exFAT and FAT) could
        // otherwise keep a new file's name over the old one's and lose the
        // rename aside, and with it the old file, at a power cut (J10).
        SyncFolder(files.JournalPath());
        for (const std::size_t k : setAside)
            RenameFile(replacements[k]->tempPath_, replacements[k]->target_);
    }
    // The new names must be on the disk before the journal that could undo them goes (J10).
    SyncFolder(files.JournalPath());
    change.Commit({}, [&] {
        for (TReplacement* r : replacements)
            r->committed_ = true;
        if (IBeforeImageKeeper* keeper = bankChange.Keeper())
            for (std::size_t k = 0; k < replacements.size(); ++k)
                keeper->KeepOldFile(replacements[k]->target_, oldPaths[k]);
        // The old files, now under the temporary or aside names.
        for (const TJournalStep& step : change.Journal().Steps) {
            RemoveFileQuietly(files.PathOf(step.Incoming));
            RemoveFileQuietly(files.PathOf(step.Aside));
        }
    });
}

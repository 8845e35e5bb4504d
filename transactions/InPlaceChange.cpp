/*
 * Overwrites parts of bank files after saving the bytes about to be lost, or works on full copies
 * when any target is still being read. The constructor picks one way for all targets together, and
 * whether copies_ is empty records the choice that File() and Commit() follow. In place, changed_,
 * saved_ and the journal's steps share one index, so entry k of each belongs to target k. The
 * caller writes through File(k) between construction and Commit().
 */
#include "transactions/InPlaceChange.h"

#include "bank/BankError.h"
#include "transactions/BeforeImageKeeper.h"
#include "transactions/FreedAfterExit.h"
#include "transactions/ReaderShare.h"

TInPlaceChange::TInPlaceChange(const TBankChange& bankChange, const std::vector<TInPlaceTarget>& targets)
    : bankChange_(bankChange), change_(bankChange.Files())
{
    const TBankFiles& files = bankChange.Files();
    bool beingRead = false;
    // The call stands left of the || so that it runs for every target, even once one was found in
    // use.
    for (const TInPlaceTarget& target : targets)
        beingRead = !TakeForWritingInPlace(*target.File) || beingRead;
    if (beingRead) {
        for (const TInPlaceTarget& target : targets) {
            copies_.push_back(std::make_unique<TReplacement>(target.File->Path()));
            CopyBytes(*target.File, 0, copies_.back()->File(), target.OldLength);
            changed_.push_back(target.File);
        }
        return;
    }
    TJournal journal{files.DataName(), {}};
    try {
        for (const TInPlaceTarget& target : targets) {
            TJournalStep step;
            step.Kind = TJournalStep::TKind::Overwrite;
            step.Target = FileNameOf(target.File->Path());
            step.OldLength = target.OldLength;
            step.NewLength = target.NewLength;
            step.Regions = target.Regions;
            const auto untouched = IdentityOf(target.File->Path(), UntouchedLength(step));
            if (!untouched)
                throw TIoError(IoCode::ReadBeyondEnd, target.File->Path());
            step.OldFingerprint = untouched->Fingerprint;

            TFile saved = TFile::CreateTemporaryBeside(target.File->Path(), 0600);
            // Noted before any byte is copied, so that the catch below also removes a file whose
            // copy failed halfway.
            saved_.push_back(saved.Path());
            step.Saved = FileNameOf(saved.Path());
            // Stretches follow each other without gaps: (10, 5) and (40, 3) make a saved file of 8
            // bytes, the sum DecodeOverwrite checks.
            for (const TByteRange& region : target.Regions)
                if (region.Length > 0)
                    CopyBytes(*target.File, region.Offset, saved, region.Length);
            saved.Flush();
            saved.Close();
            const auto identity = IdentityOf(saved_.back());
            if (!identity)
                throw TIoError(IoCode::FileNotFound, saved_.back());
            step.SavedIdentity = *identity;
            journal.Steps.push_back(std::move(step));
            changed_.push_back(target.File);
        }
        change_.Begin(std::move(journal));
    } catch (...) {
        for (const std::string& path : saved_)
            RemoveFileQuietly(path);
        throw;
    }
}

TFile& TInPlaceChange::File(std::size_t k)
{
    return copies_.empty() ? *changed_.at(k) : copies_.at(k)->File();
}

void TInPlaceChange::Commit()
{
    if (!copies_.empty()) {
        std::vector<TReplacement*> replacements;
        for (const auto& copy : copies_)
            replacements.push_back(copy.get());
        for (TFile* file : changed_)
            file->Close();
        CommitRewrite(bankChange_, replacements);
        return;
    }
    // The lambda runs only once the journal is gone, as until then an undo needs the saved files;
    // the keeper gets them before their names are removed.
    change_.Commit(changed_, [&] {
        if (IBeforeImageKeeper* keeper = bankChange_.Keeper())
            for (std::size_t k = 0; k < change_.Journal().Steps.size(); ++k) {
                const TJournalStep& step = change_.Journal().Steps[k];
                keeper->KeepOldBytes(changed_[k]->Path(), step.Regions, step.OldLength, saved_[k]);
            }
        for (const std::string& path : saved_)
            RemoveOldFileQuietly(path);
    });
}

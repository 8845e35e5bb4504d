#include "transactions/InPlaceChange.h"

#include "bank/BankError.h"
#include "transactions/BeforeImageKeeper.h"
#include "transactions/ReaderShare.h"

namespace {

// A target with no bytes to write over and its length kept is never
// written: it is in the journal only so that the change (and an undo
// history's step) covers the bank as a whole.
bool Writes(const TInPlaceTarget& target)
{
    if (target.NewLength != target.OldLength)
        return true;
    for (const TByteRange& region : target.Regions)
        if (region.Length > 0)
            return true;
    return false;
}

}  // namespace

TInPlaceChange::TInPlaceChange(const TBankChange& bankChange, const std::vector<TInPlaceTarget>& targets)
    : bankChange_(bankChange), targets_(targets), change_(bankChange.Files())
{
    const TBankFiles& files = bankChange.Files();
    bool beingRead = false;
    for (const TInPlaceTarget& target : targets)
        beingRead = !TakeForWritingInPlace(*target.File) || beingRead;
    if (beingRead) {
        for (const TInPlaceTarget& target : targets) {
            copies_.push_back(std::make_unique<TReplacement>(target.File->Path()));
            CopyBytes(*target.File, 0, copies_.back()->File(), target.OldLength);
        }
        return;
    }
    TJournal journal{files.DataName(), {}};
    std::vector<TFile*> savedFrom;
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
        journal.Steps.push_back(std::move(step));
        savedFrom.push_back(target.File);
    }
    change_.Begin(std::move(journal), savedFrom);
}

TFile& TInPlaceChange::File(std::size_t k)
{
    return copies_.empty() ? *targets_.at(k).File : copies_.at(k)->File();
}

void TInPlaceChange::Commit()
{
    if (!copies_.empty()) {
        std::vector<TReplacement*> replacements;
        for (const auto& copy : copies_)
            replacements.push_back(copy.get());
        for (const TInPlaceTarget& target : targets_)
            target.File->Close();
        CommitRewrite(bankChange_, replacements);
        return;
    }
    // Before the commit point every byte written must be on the disk: a
    // file whose length stayed needs its bytes flushed, not its times.
    for (const TInPlaceTarget& target : targets_) {
        if (Writes(target) && target.NewLength == target.OldLength)
            target.File->FlushData();
        else if (Writes(target))
            target.File->Flush();
        target.File->Close();
    }
    const TJournal& journal = change_.Journal();
    IBeforeImageKeeper* keeper = bankChange_.Keeper();
    bool savesBytes = false;
    for (const TJournalStep& step : journal.Steps)
        savesBytes = savesBytes || SavedLength(step) > 0;
    // An undo history keeps the journal itself for its saved bytes: renamed to its own name, it is the commit.
    const std::string kept = keeper && savesBytes ? keeper->NameForSavedBytes(bankChange_.Files()) : std::string();
    change_.Commit(
        {},
        [&] {
            if (!keeper)
                return;
            for (std::size_t k = 0; k < journal.Steps.size(); ++k) {
                const TJournalStep& step = journal.Steps[k];
                keeper->KeepOldBytes(targets_[k].File->Path(), step.Regions, step.OldLength,
                                     SavedLength(step) > 0 ? kept : std::string(), step.SavedAt);
            }
        },
        kept);
}

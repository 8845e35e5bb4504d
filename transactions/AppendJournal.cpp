#include "transactions/AppendJournal.h"

#include "bank/BankError.h"
#include "transactions/BeforeImageKeeper.h"

TAppendJournal::TAppendJournal(const TBankChange& bankChange, const std::vector<TAppendTarget>& targets)
    : change_(bankChange.Files()), keeper_(bankChange.Keeper())
{
    const TBankFiles& files = bankChange.Files();
    TJournal journal{files.DataName(), {}};
    for (const TAppendTarget& target : targets) {
        TJournalStep step;
        step.Kind = TJournalStep::TKind::Append;
        step.Target = FileNameOf(target.File->Path());
        step.OldLength = target.OldLength;
        step.NewLength = target.NewLength;
        const auto before = IdentityOf(target.File->Path(), target.OldLength);
        if (!before)
            throw TIoError(IoCode::ReadBeyondEnd, target.File->Path());
        step.OldFingerprint = before->Fingerprint;
        journal.Steps.push_back(std::move(step));
        appended_.push_back(target.File);
    }
    change_.Begin(std::move(journal));
}

void TAppendJournal::Commit()
{
    change_.Commit(appended_, [&] {
        if (keeper_)
            for (const TJournalStep& step : change_.Journal().Steps)
                keeper_->KeepOldBytes(change_.Files().PathOf(step.Target), {}, step.OldLength, {}, 0);
    });
}

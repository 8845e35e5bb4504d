#include "transactions/JournaledChange.h"

#include <algorithm>

#include "bank/BankError.h"
#include "transactions/BankRecovery.h"

TJournaledChange::~TJournaledChange()
{
    if (!begun_ || committed_)
        return;
    try {
        UndoChange(files_, journal_);
        RemoveFileQuietly(files_.JournalPath());
        SyncFolderQuietly(files_.JournalPath());
    } catch (...) {
    }
}

void TJournaledChange::Begin(TJournal journal)
{
    journal_ = std::move(journal);
    // The saved old bytes of a change in place are flushed already, but their
    // name may not be: on a filesystem that does not keep name changes in
    // order, a power cut could keep the journal's name and lose theirs, and
    // leave a journal that cannot be followed. (A rewrite's journal needs no
    // such flush: recovery finds every old file whether or not the new
    // ones' names were kept.)
    const bool savesOldBytes = std::any_of(journal_.Steps.begin(), journal_.Steps.end(), [](const TJournalStep& step) {
        return step.Kind == TJournalStep::TKind::Overwrite;
    });
    if (savesOldBytes)
        SyncFolder(files_.JournalPath());
    WriteJournal(files_.JournalPath(), journal_);
    begun_ = true;
}

void TJournaledChange::Commit(const std::vector<TFile*>& changed, const std::function<void()>& handOver)
{
    for (TFile* file : changed) {
        file->Flush();
        file->Close();
    }
    RemoveFile(files_.JournalPath());  // the commit point
    committed_ = true;
    std::exception_ptr unconfirmed;
    try {
        SyncFolder(files_.JournalPath());
    } catch (const std::exception& failure) {
        unconfirmed = std::make_exception_ptr(
            TBankError("The bank " + files_.DataPath() + " was changed, but the disk did not confirm the change (" +
                       FailureText(failure) + "); check the disk before trusting the bank"));
    }
    if (handOver)
        handOver();
    if (unconfirmed)
        std::rethrow_exception(unconfirmed);
}

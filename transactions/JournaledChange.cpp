#include "transactions/JournaledChange.h"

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

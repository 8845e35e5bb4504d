#include "transactions/JournaledChange.h"

#include "bank/BankError.h"
#include "transactions/BankRecovery.h"

TJournaledChange::~TJournaledChange()
{
    if (!begun_ || committed_)
        return;
    try {
        UndoChange(files_, journal_, &journalFile_);
        RemoveFileQuietly(files_.JournalPath());
        SyncFolderQuietly(files_.JournalPath());
    } catch (...) {
    }
}

void TJournaledChange::Begin(TJournal journal, const std::vector<TFile*>& savedFrom)
{
    journal_ = std::move(journal);
    // A change in place saves its old bytes inside the journal itself, so
    // nothing but the journal needs its name on the disk before the change.
    journalFile_ = WriteJournal(files_.JournalPath(), journal_, savedFrom);
    begun_ = true;
}

void TJournaledChange::Commit(const std::vector<TFile*>& changed, const std::function<void()>& handOver,
                              const std::string& keepJournalAs)
{
    for (TFile* file : changed) {
        file->Flush();
        file->Close();
    }
    // The commit point: the journal's name goes, removed or renamed to where its saved bytes are kept.
    if (keepJournalAs.empty())
        RemoveFile(files_.JournalPath());
    else
        RenameFile(files_.JournalPath(), keepJournalAs);
    committed_ = true;
    journalFile_ = TFile();  // flushed before it took its name: nothing of it is left to check
    std::exception_ptr unconfirmed;
    try {
        SyncFolder(files_.JournalPath());
    } catch (const std::exception& failure) {
        unconfirmed = std::make_exception_ptr(
            TBankError(TComposedText{"The bank %1 was changed, but the disk did not confirm the change (%2); "
                                     "check the disk before trusting the bank",
                                     {files_.DataPath(), FailureText(failure)}}));
    }
    if (handOver)
        handOver();
    if (unconfirmed)
        std::rethrow_exception(unconfirmed);
}

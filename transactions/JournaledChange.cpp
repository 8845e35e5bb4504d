#include "transactions/JournaledChange.h"

#include <stdexcept>

#include "bank/BankError.h"
#include "transactions/BankRecovery.h"

namespace {

// A step run out of order is this program's fault, never the disk's: it stops before touching anything.
void ExpectState(TChangeState now, TChangeState expected, const char* step)
{
    if (now != expected)
        throw std::logic_error(std::string("a change's ") + step + " was called out of order");
}

}  // namespace

TJournaledChange::~TJournaledChange()
{
    if (state_ != TChangeState::Journaled)
        return;
    try {
        UndoChange(files_, journal_, &journalFile_);  // J8
        RemoveFileQuietly(files_.JournalPath());
        SyncFolderQuietly(files_.JournalPath());
    } catch (...) {
    }
}

void TJournaledChange::Begin(TJournal journal, const std::vector<TFile*>& savedFrom)
{
    ExpectState(state_, TChangeState::Locked, "Begin");
    journal_ = std::move(journal);
    // A change in place saves its old bytes inside the journal itself, so
    // nothing but the journal needs its name on the disk before the change.
    journalFile_ = WriteJournal(files_.JournalPath(), journal_, savedFrom);  // J1, J10
    state_ = TChangeState::Journaled;
}

void TJournaledChange::Commit(const std::vector<TFile*>& changed, const std::function<void()>& handOver,
                              const std::string& keepJournalAs)
{
    ExpectState(state_, TChangeState::Journaled, "Commit");
    for (TFile* file : changed) {  // J10
        file->Flush();
        file->Close();
    }
    // The commit point: the journal's name goes, removed or renamed to where its saved bytes are kept.
    if (keepJournalAs.empty())
        RemoveFile(files_.JournalPath());
    else
        RenameFile(files_.JournalPath(), keepJournalAs);
    state_ = TChangeState::Committed;
    journalFile_ = TFile();  // flushed before it took its name: nothing of it is left to check
    std::exception_ptr unconfirmed;
    try {
        SyncFolder(files_.JournalPath());  // J11
    } catch (const std::exception& failure) {
        unconfirmed = std::make_exception_ptr(TBankError(
            {.Kind = TMessageKind::ChangeNotConfirmed, .Paths = {files_.DataPath()}, .Reason = FailureText(failure)}));
    }
    if (handOver)
        handOver();
    if (unconfirmed)
        std::rethrow_exception(unconfirmed);
}

#pragma once
// Finishing what a killed change left: taking it back by its journal, and
// removing the hidden files it left beside its bank.
//
// Recovery trusts nothing it finds. It acts only when the journal is whole
// (its checksum matches), names nothing but this bank's own files, and every
// file is still as the killed command left it; otherwise it changes nothing,
// keeps the journal and the old files, and says so, naming the journal.

#include "bank/BankFiles.h"
#include "transactions/Journal.h"

// Whether a journal lies beside the bank. One that exists but cannot be
// looked at is an error, never taken as absent.
bool JournalPresent(const TBankFiles& files);

// Undoes an interrupted change, if there is one, and removes this bank's
// leftovers. Call only while holding the bank's exclusive lock.
void RecoverBankLocked(const TBankFiles& files);

// Removes the hidden files of this bank that no live command owns: set-aside
// old files, temporary files. Call only while holding the exclusive lock.
void RemoveBankLeftovers(const TBankFiles& files);

// Refuses (TBankError, as RefuseRecovery) a journal of another bank, or one
// naming a file that is not this bank's data or index file, or a temporary
// or set-aside name that is not one of theirs.
void CheckJournalNames(const TBankFiles& files, const TJournal& journal);

// Takes a change back by its journal: every check first, then the undo.
// Raises TBankError, having touched nothing, when a check fails. The old
// bytes an overwrite saved are read from `openJournal` when given (the
// change's own, held open since it wrote it), else from the journal's name.
void UndoChange(const TBankFiles& files, const TJournal& journal, const TFile* openJournal = nullptr);

// The failure that recovery raises, naming the journal and what to do.
[[noreturn]] void RefuseRecovery(const TBankFiles& files, const std::string& reason);

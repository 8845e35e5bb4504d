#pragma once
// The one protocol by which a bank's files change. The three kinds of change
// (a rewrite, SafeRewrite.h; an append, AppendJournal.h; a change in place,
// InPlaceChange.h) differ only in what their journal records and what they
// do between Begin() and Commit(); the ritual around it lives here.
//
// States of a change, and what moves it on:
//
//   1. Locked.        TBankChange holds the bank's exclusive lock and has
//                     recovered what a killed change left (BankTransaction.h).
//                     Nothing of this change is on the disk but temporary
//                     files, which any later command may remove.
//   2. Journaled.     Begin(): the journal, with the old bytes a change in
//                     place is about to write over inside it, is written
//                     under a temporary name, flushed, renamed into place,
//                     and the folder flushed, so that its name is on the
//                     disk before any bank byte changes (WriteJournal). From here a failure in this process
//                     (the destructor) or a kill (the next command,
//                     BankRecovery.h) takes the change back by the journal.
//   3. Written.       The caller's own work: new versions renamed or swapped
//                     into place (rewrite), bytes appended (append), or new
//                     bytes written over the saved ones (in place).
//   4. Flushed.       Commit(): every changed file is flushed and closed, and
//                     the folder too where names moved. A file the change
//                     did not write needs no flush.
//   5. Committed.     Commit() removes the journal, or renames it to where
//                     an undo history keeps its saved bytes: the commit
//                     point. A failure to do so is a failure before the commit.
//   6. Confirmed.     The folder is flushed once more, so that the journal's
//                     removal is on the disk; a failure here leaves the change
//                     standing and is reported once the rest is done.
//   7. Handed over.   What the change replaced goes to the undo history, if
//                     one keeps it, or is removed.
//
// Invariants, numbered so that the code that keeps each can cite it ("J3"):
//
//   J1. A journal that exists is whole: it appears only by a rename after its
//       bytes are flushed, and carries a checksum (a torn or planted one is
//       refused, never half-followed). WriteJournal, DecodeJournal.
//   J2. The old bytes it would write back are checked against their
//       checksum, block by block, before any is written back, and the
//       journal must be exactly as long as its header says: saved bytes torn
//       or changed on the disk are refused like a damaged journal.
//       DecodeJournal.
//   J3. A journal, or a hidden file it names, is obeyed only when its own
//       user left it (HiddenFileTrust.h): a checksum anyone can compute
//       proves nothing about who wrote it.
//   J4. Every file a journal names is one of the bank's own, by name in its
//       folder (never a path), so a journal cannot reach outside the bank.
//       CheckJournalNames.
//   J5. Recovery changes a file only while it is exactly as the killed
//       change left it (identities, lengths, fingerprints): a bank changed
//       since by someone else is left alone and the journal kept, with a
//       message. The Plan* steps of BankRecovery.cpp, all before any undo.
//   J6. Which of a rewrite's two versions lies under which name is decided
//       by something the two cannot share: where their lengths and sampled
//       ends are alike (a change in the middle of a large file), the journal
//       holds a digest of every byte of each, and a file is a version only
//       if its digest agrees (FileIdentity.h). Nothing of it depends on
//       inodes or times, so a folder moved or copied with its journal still
//       recovers. CommitRewrite, PlanRewrite.
//   J7. Undo puts every byte back and flushes before the journal goes, so a
//       second crash during recovery only means recovering again. RunUndo.
//   J8. A change takes itself back (the destructor) from the journal it
//       holds open since it wrote it, not from the journal's name: a journal
//       moved or removed under a running change cannot keep a failed command
//       from leaving the bank as it was.
//   J9. Only the holder of the exclusive lock recovers or removes leftovers;
//       a reader that finds a journal waits for that lock instead, and a
//       change holds its lock file from before its journal appears until
//       after the journal goes (BankTransaction.cpp).
//   J10. Nothing recovery would need is lost at a power cut: a new file is
//       flushed before the journal that names it appears, the journal's name
//       is on the disk before any bank byte changes, an old file set aside
//       has its aside name on the disk before a new file takes its place,
//       and every changed file and moved name is flushed before the journal
//       goes (states 2 and 4). CommitRewrite, Commit.
//   J11. A change reported done stays done: the journal's removal is flushed
//       before success is reported (state 6); a failure of that flush is
//       reported as a change not confirmed, never as one not made.
//
// The state a change is in (TChangeState) is checked at each step that
// assumes one: Begin() only while locked, Commit() only once journaled.

#include <functional>
#include <string>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "transactions/Journal.h"

// States 1 to 5 as this process holds them (6 and 7 follow within Commit()).
enum class TChangeState { Locked, Journaled, Committed };

class TJournaledChange {
public:
    explicit TJournaledChange(const TBankFiles& files) : files_(files) {}
    TJournaledChange(const TJournaledChange&) = delete;
    TJournaledChange& operator=(const TJournaledChange&) = delete;
    // Begun and not committed: takes the change back by its journal at once.
    // A journal whose undo cannot be done stays for the next command.
    ~TJournaledChange();

    // Writes the journal (state 2), the old bytes of each overwrite step
    // copied into it from `savedFrom[k]`; nothing of the change is done yet.
    void Begin(TJournal journal, const std::vector<TFile*>& savedFrom = {});
    const TJournal& Journal() const { return journal_; }
    const TBankFiles& Files() const { return files_; }

    // States 4 to 7: flushes and closes `changed`, removes the journal (or
    // renames it to `keepJournalAs`, a hidden name of the bank), flushes the
    // folder, then runs `handOver`. Raises, with the change taken back, for a
    // failure before the commit point; raises, with the change standing,
    // when only the last folder flush failed.
    void Commit(const std::vector<TFile*>& changed, const std::function<void()>& handOver = {},
                const std::string& keepJournalAs = {});

private:
    TBankFiles files_;
    TJournal journal_;
    TFile journalFile_;  // held open from Begin() to the commit: what the change takes itself back from (J8)
    TChangeState state_ = TChangeState::Locked;
};

#pragma once
// Undo and Redo of the changes made to one bank, for as long as it stays
// loaded in this process.
//
// A change run through Record() is given this history as its keeper and hands
// over what it replaced (BeforeImageKeeper.h)
// instead of deleting it: a rewrite's old files whole, an in-place change's
// journal with the old bytes it saved, an append's old lengths. They are kept beside the bank under
// its own hidden names ("<stem>.<owner>.<n>.undo", the owner
// a mark this history holds locked while it lives, OwnerMark.h), on the same filesystem, so
// that taking a whole-file step back is a few renames. Undo and Redo are
// themselves changes made under the bank's lock and journal (SafeRewrite.h,
// InPlaceChange.h): killed or failing at any step, the bank is wholly before
// or wholly after, and what they replace becomes the step the other way.
//
// A step is taken only while the bank is as the step left it; a bank
// changed by another program since is refused and the history forgotten.
// Bounded: at most kMostSteps steps (undo and redo together), and no more
// bytes kept than the bank's two files hold or kLeastBytesKept, whichever is
// larger, save that the latest step is always kept; the oldest steps go first. Forget(), Bind() and the
// destructor remove every kept file; those of a process that died (its mark no
// longer locked) are removed by the next command on the bank (BankRecovery.h).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank/BankFiles.h"
#include "bank/FileStamp.h"
#include "transactions/BankTransaction.h"
#include "transactions/BeforeImageKeeper.h"
#include "transactions/FileIdentity.h"
#include "transactions/Journal.h"
#include "transactions/OwnerMark.h"
#include "transactions/UndoStep.h"

class TUndoHistory : private IBeforeImageKeeper {
public:
    static constexpr std::size_t kMostSteps = 20;
    static constexpr int kStampReads = 2;
    static constexpr int64_t kLeastBytesKept = int64_t{64} << 20;

    explicit TUndoHistory(int64_t leastBytesKept = kLeastBytesKept) : leastBytesKept_(leastBytesKept) {}
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;
    ~TUndoHistory() override;

    // Forgets everything and follows the bank at `dataPath` from now on.
    void Bind(const std::string& dataPath);
    // Removes every kept file; the history is empty.
    void Forget();

    // Runs `change`, which changes the bound bank once, and keeps what it
    // replaced as the step `step` ("Replace sound 3"). A change whose
    // old state cannot be kept whole (a file that did not exist) ends the history.
    // `change` is given the keeper to pass to the change it makes (TBankChange);
    // nothing, when no bank is bound.
    void Record(const TUndoStep& step, const std::function<void(IBeforeImageKeeper*)>& change);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The step Undo or Redo would take; nothing when there is none.
    std::optional<TUndoStep> UndoStep() const { return StepAtEnd(undo_); }
    std::optional<TUndoStep> RedoStep() const { return StepAtEnd(redo_); }
    // A step that fails before its commit point raises, leaving the bank and
    // the history as they were. One that fails after it (the disk did not
    // confirm the change, the bank could not be read back) is taken all the
    // same, its step the other way kept where it can be, and raises a text
    // that says it was changed, but ...
    void Undo();
    void Redo();

    std::size_t Steps() const { return undo_.size() + redo_.size(); }
    int64_t BytesKept() const;

private:
    // One bank file as the step puts it back.
    struct TImage {
        std::string Target;
        bool Whole = false;  // the whole file lies at Kept
        std::string Kept;    // empty: no bytes to put back
        // Not whole: the stretches, in that version, whose bytes lie back to
        // back in Kept from KeptAt (a change's journal, which may hold both
        // files' bytes), the last one running to the file's end; and its length.
        std::vector<TByteRange> Regions;
        int64_t Length = 0;
        int64_t KeptBytes = 0;
        int64_t KeptAt = 0;
    };
    // A bank file as this process last left it: its identity (length and
    // first and last 64 KiB) and its stamp (inode, length, modification and
    // change times to the nanosecond), so that another program's change in
    // place that keeps the length and both ends is still seen.
    struct TStamp {
        std::optional<TFileIdentity> Identity;
        std::optional<TFileStamp> Stamp;
        friend bool operator==(const TStamp&, const TStamp&) = default;
    };
    struct TStep {
        TUndoStep Step;
        std::vector<TImage> Images;
        TStamp Data;  // the bank as the step expects it
        TStamp Index;
    };

    static std::optional<TUndoStep> StepAtEnd(const std::vector<TStep>& steps);
    void KeepOldFile(const std::string& target, const std::string& oldPath) override;
    std::string NameForSavedBytes(const TBankFiles& files) override;
    void KeepOldBytes(const std::string& target, const std::vector<TByteRange>& regions, int64_t oldLength,
                      const std::string& savedPath, int64_t savedAt) override;
    bool OfThisBank(const std::string& target);
    // A new name for a kept file, under this history's owner mark; empty when there is nowhere to keep it.
    std::string NewKeptName();
    std::string Adopt(const std::string& path);
    // Takes `step` under the bank's lock; returns the step that takes it
    // back, and stamps `below` (the step to be taken after it) as it leaves the bank.
    // A failure before the commit point raises, the bank and the history as
    // they were; one after it is left in `doneBut`, the step taken.
    TStep Take(TStep& step, TStep* below, std::exception_ptr& doneBut);
    // Stamps `back` and `below` once a step is taken. Past the commit point a
    // stamp not read costs the step the other way, so a failure is read again
    // (kStampReads in all); false, with the failure in `doneBut`, when no read
    // succeeds.
    bool StampAfterTaking(TStep& back, TStep* below, std::exception_ptr& doneBut) const;
    // Takes the latest step of `from`, and keeps the step back at the end of
    // `to`; a failure after the commit point is raised once both are in order.
    void TakeLatest(std::vector<TStep>& from, std::vector<TStep>& to);
    // A step of whole files: each kept file renamed back into place.
    void PutBackWhole(const TBankChange& change, const TStep& step);
    // A step of stretches: the kept bytes written back where they were.
    void PutBackInPlace(const TBankChange& change, const TStep& step);
    // Whether the change handed over both bank files, of one kind, and
    // nothing else: only then can it be taken back whole.
    bool KeptBothFiles(const TStep& step) const;
    // Removes the name NameForSavedBytes gave, unless an image of `step` keeps it.
    void DropUnclaimed(const TStep& step);
    void StampNow(TStep& step) const;
    void Trim();
    static void Discard(TStep& step);
    static void Discard(std::vector<TStep>& steps);

    int64_t leastBytesKept_;
    std::optional<TBankFiles> files_;
    std::unique_ptr<TOwnerMark> mark_;  // held while kept files carry its name
    std::vector<TStep> undo_;  // newest last
    std::vector<TStep> redo_;  // newest last
    std::vector<TImage>* collecting_ = nullptr;
    bool incomplete_ = false;
    bool handedOver_ = false;  // the change collected passed its commit point (it handed over what it replaced)
    std::string named_;  // the name NameForSavedBytes gave the change being collected
    bool markMadeForNamed_ = false;

};

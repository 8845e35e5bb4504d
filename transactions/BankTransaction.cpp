#include "transactions/BankTransaction.h"

#include <chrono>
#include <optional>
#include <thread>

#include "bank/BankError.h"
#include "bank/FileStamp.h"
#include "system/NativeFiles.h"
#include "transactions/BankRecovery.h"
#include "transactions/FileIdentity.h"
#include "transactions/ReaderShare.h"

namespace {

TBankFiles ChangeableFiles(const std::string& dataPath)
{
    TBankFiles files = TBankFiles::Of(dataPath);
    files.RequireChangeable();
    return files;
}

// How often a reader without the lock reads again a bank that changed while it read.
constexpr int kUnlockedReadTries = 50;
constexpr auto kUnlockedRetryPause = std::chrono::milliseconds(20);

// What a reader without the lock compares before and after it reads: which
// files the names lead to and how long they are (exact for a rewrite or an
// append), their times, and every byte of the index, which no clock's grain
// can hide (whole seconds on FAT and exFAT, a jiffy on older kernels).
struct TUnlockedView {
    std::optional<TFileStamp> Data;
    std::optional<TFileStamp> Index;
    std::optional<TFileIdentity> IndexBytes;
    friend bool operator==(const TUnlockedView&, const TUnlockedView&) = default;
};

TUnlockedView ViewOf(const TBankFiles& files)
{
    return {StampOf(files.DataPath()), StampOf(files.IndexPath()), WholeIdentityOf(files.IndexPath())};
}

bool SameFile(const std::optional<TFileStamp>& a, const TFileStamp& b)
{
    return a && a->Device == b.Device && a->Inode == b.Inode;
}

[[noreturn]] void RefuseHalfChangedUnlocked(const TBankFiles& files)
{
    throw TBankError(
        {.Kind = TMessageKind::JournalInUnwritableFolder, .Paths = {files.DataPath(), files.JournalPath()}});
}

enum class TUnlockedRead { Done, LockAppeared };

enum class TJournalSeen { None, LeftBehind, Changing };

// The facts of the journal's name itself; nothing when there is none.
std::optional<Native::TFileFacts> JournalFacts(const TBankFiles& files)
{
    Native::TFileFacts facts;
    const Native::TError err = Native::FactsOfPath(files.JournalPath(), false, facts);
    if (err == 0)
        return facts;
    if (Native::IsMissing(err))
        return std::nullopt;
    throw IoErrorFromErrno(err, files.JournalPath());
}

bool SameJournal(const Native::TFileFacts& a, const Native::TFileFacts& b)
{
    return a.Kind == b.Kind && a.Device == b.Device && a.Id == b.Id && a.Size == b.Size &&
           a.ModifiedNs == b.ModifiedNs && a.ChangedNs == b.ChangedNs;
}

// Whether a journal lies beside the bank and, without the lock, whether a
// change may be making it. A change holds its lock file from before its
// journal appears until after the journal goes, so one journal seen on both
// sides of a look that found no lock file was left by a change that no
// longer runs; anything else may be a change under way.
TJournalSeen LookAtJournal(const TBankFiles& files)
{
    const std::optional<Native::TFileFacts> first = JournalFacts(files);
    if (!first)
        return TJournalSeen::None;
    const bool lockFile = FileExists(files.LockPath());
    const std::optional<Native::TFileFacts> second = JournalFacts(files);
    return !lockFile && second && SameJournal(*first, *second) ? TJournalSeen::LeftBehind : TJournalSeen::Changing;
}

// A reader in a folder it cannot write, with no lock file to take: no lock
// keeps a change away, so it holds the data file shared first (no change in
// place can start on it until the read is done, ReaderShare.h), reads, then
// checks that neither bank file changed meanwhile, and reads again if one
// did. A change that begins meanwhile has its lock file there: the caller
// then waits for the lock.
TUnlockedRead ReadUnlocked(const TBankFiles& files, const std::function<void(const TBankFiles&)>& read)
{
    for (int attempt = 0; attempt < kUnlockedReadTries; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(kUnlockedRetryPause);
        const TJournalSeen journal = LookAtJournal(files);
        if (journal == TJournalSeen::LeftBehind)
            RefuseHalfChangedUnlocked(files);
        if (journal == TJournalSeen::Changing) {
            if (FileExists(files.LockPath()))
                return TUnlockedRead::LockAppeared;
            continue;
        }
        int missing = 0;
        TFile data = OpenQuietly(files.DataPath(), TFileAccess::ReadOnly, missing);
        if (data.IsOpen())
            ShareForReading(data, files);
        const TUnlockedView before = ViewOf(files);
        if (data.IsOpen() && !SameFile(before.Data, data.Stamp()))
            continue;
        read(files);
        if (!JournalPresent(files) && ViewOf(files) == before)
            return TUnlockedRead::Done;
    }
    throw TBankError({.Kind = TMessageKind::BankKeptChanging, .Paths = {files.DataPath()}});
}

// Runs `recover` (taking the exclusive lock and repairing) and, when it
// fails on a file step while a journal waits, says that the failure stands
// between the bank and its repair.
template <typename Recover>
void RecoverExplained(const TBankFiles& files, Recover recover)
{
    try {
        recover();
    } catch (const TIoError& failure) {
        if (!JournalPresent(files))
            throw;
        throw TBankError({.Kind = TMessageKind::JournalBlocked,
                          .Paths = {files.DataPath(), files.JournalPath()},
                          .Reason = FailureText(failure) + (failure.Path().empty() ? "" : ": " + failure.Path())});
    }
}

}  // namespace

TBankChange::TBankChange(const std::string& dataPath, IBeforeImageKeeper* keeper)
    : files_(ChangeableFiles(dataPath)), keeper_(keeper)
{
    RecoverExplained(files_, [&] {
        lock_.emplace(files_, TLockMode::Exclusive);
        RecoverBankLocked(files_);
    });
}

void ReadBank(const std::string& dataPath, const std::function<void(const TBankFiles&)>& read)
{
    const TBankFiles files = TBankFiles::Of(dataPath);
    {
        TBankLock shared(files, TLockMode::Shared);
        if (!shared.Held()) {
            if (ReadUnlocked(files, read) == TUnlockedRead::Done)
                return;
            // A change began meanwhile: its lock file is there now, to be waited for (J9).
            ReadBank(dataPath, read);
            return;
        }
        if (!JournalPresent(files)) {
            try {
                read(files);
            } catch (...) {
                // What a killed command left goes even when the bank cannot be read (a killed New's files).
                if (shared.TryExclusive())
                    try {
                        RemoveBankLeftovers(files);
                    } catch (...) {
                    }
                throw;
            }
            // Tidy what a killed command left, when no one else is reading.
            if (shared.TryExclusive())
                RemoveBankLeftovers(files);
            return;
        }
    }
    std::optional<TBankLock> exclusive;
    RecoverExplained(files, [&] {
        exclusive.emplace(files, TLockMode::Exclusive);
        RecoverBankLocked(files);
    });
    read(files);
}

#include "transactions/BankTransaction.h"

#include <chrono>
#include <optional>
#include <thread>

#include "bank/BankError.h"
#include "bank/FileStamp.h"
#include "transactions/BankRecovery.h"

namespace {

TBankFiles ChangeableFiles(const std::string& dataPath)
{
    TBankFiles files = TBankFiles::Of(dataPath);
    files.RequireChangeable();
    return files;
}

// How often a reader without the lock reads again a bank that changed while it read.
constexpr int kUnlockedReadTries = 50;

struct TBankStamps {
    std::optional<TFileStamp> Data;
    std::optional<TFileStamp> Index;
    friend bool operator==(const TBankStamps&, const TBankStamps&) = default;
};

TBankStamps StampsOf(const TBankFiles& files)
{
    return {StampOf(files.DataPath()), StampOf(files.IndexPath())};
}

[[noreturn]] void RefuseHalfChangedUnlocked(const TBankFiles& files)
{
    throw TBankError(TComposedText{"The bank %1 was left half-changed, and its journal %2 cannot be followed here: "
                                   "the bank's folder cannot be written. Nothing was read; run the command again "
                                   "where it can be written, or move the journal away to keep the bank as it is now",
                                   {files.DataPath(), files.JournalPath()}});
}

// A reader in a folder it cannot write, with no lock file to take: no lock
// keeps a change away, so it reads, then checks that neither bank file
// changed meanwhile (a change in place cannot start while it holds the data
// file it opened, ReaderShare.h), and reads again if one did.
void ReadUnlocked(const TBankFiles& files, const std::function<void(const TBankFiles&)>& read)
{
    for (int attempt = 0; attempt < kUnlockedReadTries; ++attempt) {
        if (JournalPresent(files))
            RefuseHalfChangedUnlocked(files);
        const TBankStamps before = StampsOf(files);
        read(files);
        if (!JournalPresent(files) && StampsOf(files) == before)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw TBankError(TComposedText{"The bank %1 kept changing while it was read; try again", {files.DataPath()}});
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
        throw TBankError("The bank " + files.DataPath() + " was left half-changed, and its journal " +
                         files.JournalPath() + " cannot be followed here: " + FailureText(failure) +
                         (failure.Path().empty() ? "" : ": " + failure.Path()) +
                         ". Nothing more was changed; run the command again where the bank's folder can be " +
                         "written, or move the journal away to keep the bank as it is now");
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
            ReadUnlocked(files, read);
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

void RecoverBank(const std::string& dataPath)
{
    const TBankFiles files = TBankFiles::Of(dataPath);
    std::optional<TBankLock> exclusive;
    RecoverExplained(files, [&] {
        exclusive.emplace(files, TLockMode::Exclusive);
        RecoverBankLocked(files);
    });
}

/*
 * Puts a change to a bank, or a read of it, under the lock it needs and after any recovery. A
 * reader shares the lock while no journal is present; otherwise it takes the lock exclusively and
 * recovers first.
 */
#include "bank/BankTransaction.h"

#include "bank/BankRecovery.h"

namespace {

TBankFiles ChangeableFiles(const std::string& dataPath)
{
    TBankFiles files = TBankFiles::Of(dataPath);
    files.RequireChangeable();
    return files;
}

}  // namespace

// lock_ is built from files_, so files_ has to be the earlier member.
TBankChange::TBankChange(const std::string& dataPath)
    : files_(ChangeableFiles(dataPath)), lock_(files_, TLockMode::Exclusive)
{
    RecoverBankLocked(files_);
}

void ReadBank(const std::string& dataPath, const std::function<void(const TBankFiles&)>& read)
{
    const TBankFiles files = TBankFiles::Of(dataPath);
    {
        TBankLock shared(files, TLockMode::Shared);
        if (!JournalPresent(files)) {
            read(files);
            // Tidy what a killed command left, when no one else is reading.
            if (shared.TryExclusive())
                RemoveBankLeftovers(files);
            return;
        }
    }
    // The shared lock ended with the block above, so this one need not wait for it.
    const TBankLock exclusive(files, TLockMode::Exclusive);
    RecoverBankLocked(files);
    read(files);
}

void RecoverBank(const std::string& dataPath)
{
    const TBankFiles files = TBankFiles::Of(dataPath);
    const TBankLock exclusive(files, TLockMode::Exclusive);
    RecoverBankLocked(files);
}

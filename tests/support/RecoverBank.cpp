#include "support/RecoverBank.h"

#include "bank/BankFiles.h"
#include "transactions/BankLock.h"
#include "transactions/BankRecovery.h"

void RecoverBank(const std::string& dataPath)
{
    const TBankFiles files = TBankFiles::Of(dataPath);
    const TBankLock exclusive(files, TLockMode::Exclusive);
    RecoverBankLocked(files);
}

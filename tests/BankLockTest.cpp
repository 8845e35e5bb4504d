// The bank's lock (BankLock.h): a second change waits, then says which bank it waited for; a bank beside
// it never waits.

#include <gtest/gtest.h>

#include "SafeRewriteFixture.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "support/RecoverBank.h"
#include "transactions/BankLock.h"
#include "transactions/BankTransaction.h"

namespace {

TBytes Text(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

}  // namespace

class BankLockTest : public SafeRewriteTest {};

TEST_F(BankLockTest, ALockedBankMakesOthersWaitAndThenSaysWhy)
{
    WriteBytes(dir / "a.raw", {9, 9});
    WriteBytes(dir / "a.sdt", {4, 5});
    WriteBytes(dir / "c.raw", {1});
    WriteBytes(dir / "c.sdt", {2});
    SetLongestLockWait(std::chrono::milliseconds(100));
    {
        const TBankChange change(dir / "a.raw");
        try {
            RecoverBank(dir / "a.raw");
            ADD_FAILURE() << "a second change went ahead";
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The bank " + dir / "a.raw" +
                          " is being changed by another program (waited 0 s for it to finish)");
        }
        // A bank beside it does not wait.
        RewritePair(dir / "c.raw");
    }
    EXPECT_EQ(ReadBytes(dir / "c.raw"), Text("new data"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt", "c.raw", "c.sdt"}));
}

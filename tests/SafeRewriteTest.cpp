#include <gtest/gtest.h>

#include "SafeRewriteFixture.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "support/FaultInjection.h"
#include "transactions/AppendJournal.h"
#include "transactions/BankLock.h"
#include "transactions/BankTransaction.h"
#include "transactions/Journal.h"
#include "transactions/SafeRewrite.h"

namespace {

TBytes Text(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

}  // namespace

TEST_F(SafeRewriteTest, CommitPutsBothFilesInPlaceAndLeavesNothingElse)
{
    WriteBytes(dir / "a.raw", {1});
    WriteBytes(dir / "a.sdt", {2});
    RewritePair();
    EXPECT_EQ(ReadBytes(dir / "a.raw"), Text("new data"));
    EXPECT_EQ(ReadBytes(dir / "a.sdt").size(), 9u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, CommitCreatesFilesThatDidNotExist)
{
    RewritePair();
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, EveryFailingStepLeavesBothFilesAsTheyWere)
{
    WriteBytes(dir / "a.raw", {1, 2, 3});
    WriteBytes(dir / "a.sdt", {4, 5});
    FaultInjection::Reset();
    RewritePair();
    const int64_t steps = FaultInjection::StepsTaken();
    ASSERT_GT(steps, 8);
    for (int64_t step = 1; step <= steps; ++step) {
        WriteBytes(dir / "a.raw", {1, 2, 3});
        WriteBytes(dir / "a.sdt", {4, 5});
        FaultInjection::Reset();
        FaultInjection::FailStep(step, IoCode::AccessDenied);
        EXPECT_THROW(RewritePair(), TIoError) << "step " << step;
        EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 3})) << "step " << step;
        EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({4, 5})) << "step " << step;
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"})) << "step " << step;
    }
}

TEST_F(SafeRewriteTest, ALockedBankMakesOthersWaitAndThenSaysWhy)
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

TEST_F(SafeRewriteTest, AppendJournalCutsFilesBackUnlessCommitted)
{
    WriteBytes(dir / "a.raw", {1, 2});
    WriteBytes(dir / "a.sdt", {3});
    const auto append = [&](bool commit) {
        const TBankChange change(dir / "a.raw");
        TFile data = change.OpenData();
        TFile index = change.OpenIndex();
        TAppendJournal journal(change, {{&data, 2, 4}, {&index, 1, 2}});
        data.Seek(2);
        data.WriteExactly("\x08\x08", 2);
        index.Seek(1);
        index.WriteExactly("\x08", 1);
        if (commit)
            journal.Commit();
    };
    append(false);
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2}));
    EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({3}));
    append(true);
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 8, 8}));
    EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({3, 8}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, RecoveryDropsWhatFinishedOrDeadCommandsLeft)
{
    WriteBytes(dir / "a.raw", {7});
    WriteBytes(dir / "a.sdt", {8});
    WriteBytes(dir / ".a.raw.rollback", {1});
    WriteBytes(dir / ".a.raw.4711.tmp", {1});
    WriteBytes(dir / ".a.sdt.815.tmp", {1});
    WriteBytes(dir / "..a.raw.commit.42.tmp", {1});
    WriteBytes(dir / ".a.raw.lock", {});
    WriteBytes(dir / ".a.raw.mine.tmp", {1});  // not ours
    WriteBytes(dir / ".b.raw.4711.tmp", {1});  // another bank's
    WriteBytes(dir / "..a.raw.4711.tmp", {1});  // the hidden bank .a.raw's
    WriteBytes(dir / "..a.raw.rollback", {1});
    WriteBytes(dir / ".a.raw.commit.42.tmp", {1});  // a file a.raw.commit's
    RecoverBank(dir / "a.raw");
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({7}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"..a.raw.4711.tmp", "..a.raw.rollback", ".a.raw.commit.42.tmp",
                                                     ".a.raw.mine.tmp", ".b.raw.4711.tmp", "a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, UncommittedReplacementLeavesNoTemporaryFile)
{
    WriteBytes(dir / "a.raw", {1});
    {
        TReplacement data(dir / "a.raw");
        data.File().WriteExactly("x", 1);
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw"}));
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1}));
}

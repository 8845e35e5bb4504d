#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BankError.h"
#include "BankPath.h"
#include "FaultInjection.h"
#include "BankLock.h"
#include "SafeRewrite.h"
#include "TestFiles.h"

namespace {

class SafeRewriteTest : public ::testing::Test {
protected:
    void TearDown() override { FaultInjection::Reset(); }

    // Rewrites a.raw and a.sdt with new contents.
    void RewritePair()
    {
        TReplacement data(dir / "a.raw");
        TReplacement index(dir / "a.sdt");
        data.File().WriteExactly("new data", 8);
        index.File().WriteExactly("new index", 9);
        CommitReplacements({&data, &index});
    }

    TTempDir dir;
};

}  // namespace

TEST_F(SafeRewriteTest, CommitPutsBothFilesInPlaceAndLeavesNothingElse)
{
    WriteBytes(dir / "a.raw", {1});
    WriteBytes(dir / "a.sdt", {2});
    RewritePair();
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({'n', 'e', 'w', ' ', 'd', 'a', 't', 'a'}));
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
    FaultInjection::Reset();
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
        FaultInjection::FailStep(step, 5);
        EXPECT_THROW(RewritePair(), TIoError) << "step " << step;
        EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 3})) << "step " << step;
        EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({4, 5})) << "step " << step;
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"})) << "step " << step;
    }
}

TEST_F(SafeRewriteTest, KeepsPermissionsAndSymbolicLinks)
{
    ::mkdir((dir / "real").c_str(), 0755);
    WriteBytes(dir / "real/a.raw", {1});
    WriteBytes(dir / "a.sdt", {2});
    ::chmod((dir / "a.sdt").c_str(), 0640);
    ASSERT_EQ(::symlink((dir / "real/a.raw").c_str(), (dir / "a.raw").c_str()), 0);
    RewritePair();
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.raw").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(dir / "real/a.raw").size(), 8u);
    ASSERT_EQ(::stat((dir / "a.sdt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeRewriteTest, RecoveryRollsBackACommitLeftHalfDone)
{
    // What a process killed between the two renames leaves behind: the new
    // data file, the old index, the journal and the backups.
    WriteBytes(dir / "a.raw", {9, 9});
    WriteBytes(dir / "a.sdt", {4, 5});
    WriteBytes(dir / ".a.raw.rollback", {1, 2, 3});
    ::link((dir / "a.sdt").c_str(), (dir / ".a.sdt.rollback").c_str());
    const std::string journal = "restore\t" + dir / "a.raw" + "\t" + dir / ".a.raw.rollback" + "\n" +
                                "restore\t" + dir / "a.sdt" + "\t" + dir / ".a.sdt.rollback" + "\n";
    WriteBytes(dir / ".a.raw.commit", TBytes(journal.begin(), journal.end()));

    RecoverInterruptedCommit(dir / "a.raw");
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 3}));
    EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({4, 5}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, RecoveryLeavesAChangeUnderWayAlone)
{
    WriteBytes(dir / "a.raw", {9, 9});
    WriteBytes(dir / "a.sdt", {4, 5});
    {
        const TBankChange change(dir / "a.raw");
        // What a live command has written so far, as another process sees it.
        WriteBytes(dir / ".a.raw.rollback", {1, 2, 3});
        WriteBytes(dir / ".a.raw.123.tmp", {7});
        const std::string journal = "restore\t" + dir / "a.raw" + "\t" + dir / ".a.raw.rollback" + "\n";
        WriteBytes(dir / ".a.raw.commit", TBytes(journal.begin(), journal.end()));

        RecoverInterruptedCommit(dir / "a.raw");
        EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({9, 9}));
        EXPECT_EQ(dir.Names().size(), 5u);
    }
    // Its process gone, the next command undoes what it left.
    RecoverInterruptedCommit(dir / "a.raw");
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 3}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, AppendJournalCutsFilesBackUnlessCommitted)
{
    WriteBytes(dir / "a.raw", {1, 2});
    WriteBytes(dir / "a.sdt", {3});
    {
        TAppendJournal journal(dir / "a.raw", {{dir / "a.raw", 2}, {dir / "a.sdt", 1}});
        WriteBytes(dir / "a.raw", {1, 2, 8, 8});
        WriteBytes(dir / "a.sdt", {3, 8});
    }
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2}));
    EXPECT_EQ(ReadBytes(dir / "a.sdt"), TBytes({3}));
    {
        TAppendJournal journal(dir / "a.raw", {{dir / "a.raw", 2}, {dir / "a.sdt", 1}});
        WriteBytes(dir / "a.raw", {1, 2, 8, 8});
        journal.Commit();
    }
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({1, 2, 8, 8}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"a.raw", "a.sdt"}));
}

TEST_F(SafeRewriteTest, RecoveryDropsWhatFinishedOrDeadCommandsLeft)
{
    WriteBytes(dir / "a.raw", {7});
    WriteBytes(dir / "a.sdt", {8});
    WriteBytes(dir / ".a.raw.rollback", {1});
    WriteBytes(dir / ".a.raw.4711.tmp", {1});
    WriteBytes(dir / ".a.sdt.815.tmp", {1});
    WriteBytes(dir / ".a.raw.commit.42.tmp", {1});
    WriteBytes(dir / ".a.raw.mine.tmp", {1});  // not ours
    RecoverInterruptedCommit(dir / "a.raw");
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({7}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({".a.raw.mine.tmp", "a.raw", "a.sdt"}));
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

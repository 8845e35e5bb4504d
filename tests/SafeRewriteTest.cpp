// A rewrite of both bank files (SafeRewrite.h): put in place whole, or not at all.

#include <gtest/gtest.h>

#include "SafeRewriteFixture.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "support/FaultInjection.h"
#include "transactions/BankTransaction.h"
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

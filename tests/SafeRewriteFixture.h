#pragma once
// What the rewrite tests share: a folder, and a rewrite of both files of the bank a.raw in it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TestFiles.h"
#include "support/FaultInjection.h"
#include "transactions/BankLock.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"

class SafeRewriteTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FaultInjection::Reset();
        SetLongestLockWait(std::chrono::seconds(30));
    }

    // Rewrites a.raw and a.sdt with new contents.
    void RewritePair(const std::string& dataPath)
    {
        const TBankChange change(dataPath);
        TReplacement data(change.Files().DataPath());
        TReplacement index(change.Files().IndexPath());
        data.File().WriteExactly("new data", 8);
        index.File().WriteExactly("new index", 9);
        CommitRewrite(change, {&data, &index});
    }
    void RewritePair() { RewritePair(dir / "a.raw"); }

    TTempDir dir;
};

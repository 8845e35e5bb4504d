// An append's journal (AppendJournal.h): both files cut back to their old lengths unless it commits.

#include <gtest/gtest.h>

#include "SafeRewriteFixture.h"
#include "TestFiles.h"
#include "transactions/AppendJournal.h"
#include "transactions/BankTransaction.h"

class AppendJournalTest : public SafeRewriteTest {};

TEST_F(AppendJournalTest, CutsFilesBackUnlessCommitted)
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

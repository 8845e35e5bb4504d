// Rewrites of a bank reached through symbolic links, and of files with their own permissions: POSIX's.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SafeRewriteFixture.h"
#include "TestFiles.h"
#include "bank/BankError.h"

TEST_F(SafeRewriteTest, KeepsPermissionsAndSymbolicLinks)
{
    ::mkdir((dir / "real").c_str(), 0755);
    WriteBytes(dir / "real/a.raw", {1});
    WriteBytes(dir / "real/a.sdt", {2});
    ::chmod((dir / "real/a.sdt").c_str(), 0640);
    ASSERT_EQ(::symlink((dir / "real/a.raw").c_str(), (dir / "a.raw").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "real/a.sdt").c_str(), (dir / "a.sdt").c_str()), 0);
    RewritePair();
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.raw").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(dir / "real/a.raw").size(), 8u);
    ASSERT_EQ(::stat((dir / "real/a.sdt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeRewriteTest, AChangeRefusesAnIndexOutsideItsFolder)
{
    ::mkdir((dir / "real").c_str(), 0755);
    WriteBytes(dir / "real/a.raw", {1});
    WriteBytes(dir / "a.sdt", {2});
    ASSERT_EQ(::symlink((dir / "real/a.raw").c_str(), (dir / "a.raw").c_str()), 0);
    EXPECT_THROW(RewritePair(), TBankError);
    EXPECT_EQ(ReadBytes(dir / "real/a.raw"), TBytes({1}));
}

// A bank changed by root (an administrator's script, say) stays its owner's:
// a rewrite's new files get the old files' owner, group and permissions, so
// that the owner can go on changing the bank afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOwner = 2001;
constexpr gid_t kGroup = 2002;

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

TRunResult RunAsOwner(const std::vector<std::string>& args)
{
    std::vector<std::string> line = {"--reuid=" + std::to_string(kOwner), "--regid=" + std::to_string(kGroup),
                                     "--clear-groups", SOUNDBANK_EXECUTABLE};
    line.insert(line.end(), args.begin(), args.end());
    return RunProcess("/usr/bin/setpriv", line);
}

}  // namespace

TEST(BankOwner, ARewriteByRootLeavesTheBankItsOwners)
{
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to run soundbank as another user";
    const struct {
        const char* Name;
        std::vector<std::string> Args;  // after the data file
    } cases[] = {
        {"move", {"move", "", "2", "1"}},
        {"delete", {"delete", "", "1"}},
        {"insert", {"insert", "", "1", "in.wav"}},
        {"replace of another length", {"replace", "", "1", "in.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const std::string bank = dir / "b.raw";
        WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
        WriteBytes(dir / "in.wav", CanonicalWav(Pattern(4, 200), 8000));
        for (const std::string& path : {dir.Path(), bank, dir / "b.sdt", dir / "in.wav"})
            ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0) << path;
        ::chmod(dir.Path().c_str(), 0755);
        ::chmod(bank.c_str(), 0640);
        ::chmod((dir / "b.sdt").c_str(), 0660);

        std::vector<std::string> args = c.Args;
        args[1] = bank;
        for (std::string& arg : args)
            if (arg == "in.wav")
                arg = dir / "in.wav";
        const TRunResult byRoot = RunProcess(SOUNDBANK_EXECUTABLE, args);
        ASSERT_EQ(byRoot.ExitStatus, 0) << byRoot.Err;
        for (const auto& [path, mode] : {std::pair{bank, 0640u}, std::pair{dir / "b.sdt", 0660u}}) {
            const struct stat st = StatOf(path);
            EXPECT_EQ(st.st_uid, kOwner) << path;
            EXPECT_EQ(st.st_gid, kGroup) << path;
            EXPECT_EQ(st.st_mode & 07777, mode) << path;
        }
        const TRunResult set = RunAsOwner({"set", bank, "1", "--loop-end", "2"});
        EXPECT_EQ(set.ExitStatus, 0) << set.Err;
        const TRunResult add = RunAsOwner({"add", bank, dir / "in.wav"});
        EXPECT_EQ(add.ExitStatus, 0) << add.Err;
        const TRunResult move = RunAsOwner({"move", bank, "1", "2"});
        EXPECT_EQ(move.ExitStatus, 0) << move.Err;
    }
}

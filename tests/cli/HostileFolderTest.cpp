// What another user, another bank in the same folder, or an odd name in it
// can do to a bank through its hidden files: soundbank obeys and removes only
// what its own user left, keeps each bank's hidden names apart, and says
// which file is in the way.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "transactions/FileIdentity.h"
#include "transactions/Journal.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOwner = 2001;     // the bank's owner
constexpr uid_t kAttacker = 2002;  // another user of the shared folder

TRunResult Soundbank(const std::vector<std::string>& args)
{
    return RunProcess(SOUNDBANK_EXECUTABLE, args);
}

// Runs soundbank as `uid`, with no groups, as another login would.
TRunResult SoundbankAs(uid_t uid, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(uid),
                                    "--clear-groups", SOUNDBANK_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess("/usr/bin/setpriv", all);
}

bool CanActAsOtherUsers()
{
    return ::geteuid() == 0 && fs::exists("/usr/bin/setpriv");
}

// A well-formed journal of an append to both bank files from length 0: obeyed, it empties the bank.
TBytes JournalEmptying(const std::string& dataPath)
{
    TJournal journal{"b.raw", {}};
    for (const std::string& name : {std::string("b.raw"), std::string("b.sdt")}) {
        TJournalStep step;
        step.Kind = TJournalStep::TKind::Append;
        step.Target = name;
        step.OldLength = 0;
        step.NewLength = FileSize(fs::path(dataPath).parent_path() / name);
        step.OldFingerprint = IdentityOf(fs::path(dataPath).parent_path() / name, 0)->Fingerprint;
        journal.Steps.push_back(step);
    }
    const std::string bytes = EncodeJournal(journal);
    return TBytes(bytes.begin(), bytes.end());
}

class HostileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBank(bank, {Pattern(600, 0), Pattern(800, 40)}, 8000);
        WriteBytes(wav, CanonicalWav(Pattern(400, 200), 8000));
    }

    TTempDir dir;
    const std::string bank = dir / "b.raw";
    const std::string wav = dir / "in.wav";
};

// A shared sticky folder (as /tmp) holding a bank only its owner may read.
class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CanActAsOtherUsers())
            GTEST_SKIP() << "needs root and setpriv to act as other users";
        ::chmod(dir.Path().c_str(), 0755);
        fs::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        WriteBank(bank, {Pattern(600, 0), Pattern(800, 40)}, 8000);
        WriteBytes(dir / "in.wav", CanonicalWav(Pattern(400, 200), 8000));
        for (const std::string& file : {bank, shared + "/b.sdt"}) {
            ASSERT_EQ(::chown(file.c_str(), kOwner, kOwner), 0);
            ::chmod(file.c_str(), 0600);
        }
        before = SnapshotBank(bank);
    }

    // `name` in the shared folder with `bytes`, owned by `uid` with `mode`, as that user would leave it.
    void Plant(const std::string& name, const TBytes& bytes, uid_t uid, mode_t mode)
    {
        WriteBytes(shared + "/" + name, bytes);
        ASSERT_EQ(::chown((shared + "/" + name).c_str(), uid, uid), 0);
        ::chmod((shared + "/" + name).c_str(), mode);
    }

    TTempDir dir;
    const std::string shared = dir / "shared";
    const std::string bank = shared + "/b.raw";
    TBankSnapshot before;
};

}  // namespace

TEST_F(SharedFolder, AJournalIsObeyedOnlyWhenItsOwnUserLeftIt)
{
    const struct {
        const char* Name;
        uid_t Owner;
        mode_t Mode;
        uid_t RunAs;
        std::string Refusal;  // empty: obeyed
    } cases[] = {
        {"another user's, run by the owner", kAttacker, 0644, kOwner, "belongs to uid 2002"},
        {"another user's, run by root", kAttacker, 0644, 0, "belongs to uid 2002"},
        {"the owner's but writable by all", kOwner, 0666, kOwner, "can be written by other users"},
        {"the owner's own", kOwner, 0600, kOwner, ""},
        {"the owner's, run by root", kOwner, 0600, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        const std::string journal = shared + "/.b.raw.commit";
        Plant(".b.raw.commit", JournalEmptying(bank), c.Owner, c.Mode);
        for (int run = 0; run < 2; ++run) {
            const TRunResult result = SoundbankAs(c.RunAs, {"list", bank});
            if (c.Refusal.empty()) {
                EXPECT_EQ(result.ExitStatus, 0) << result.Err;
                continue;
            }
            EXPECT_EQ(result.ExitStatus, 1);
            EXPECT_NE(result.Err.find(journal + ": The hidden file beside the bank " + bank + " " + c.Refusal),
                      std::string::npos)
                << result.Err;
            EXPECT_EQ(SnapshotBank(bank), before);
            EXPECT_TRUE(fs::exists(journal));
        }
        if (c.Refusal.empty()) {
            // Its own user's journal is followed to the letter: that is what makes it trustworthy.
            EXPECT_EQ(FileSize(bank), 0);
            EXPECT_FALSE(fs::exists(journal));
        }
        fs::remove(journal);
    }
}

TEST_F(SharedFolder, AnotherUsersLeftoversAreNamedNotRemoved)
{
    for (const std::string name : {".b.raw.123456.tmp", ".b.raw.rollback", ".b.sdt.42.tmp",
                                    ".b.raw.0123456789abcdef.1.undo"}) {
        SCOPED_TRACE(name);
        Plant(name, Pattern(50, 1), kAttacker, 0644);
        const TRunResult result = SoundbankAs(kOwner, {"add", bank, dir / "in.wav"});
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_NE(result.Err.find(shared + "/" + name), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find("belongs to uid 2002"), std::string::npos) << result.Err;
        EXPECT_EQ(SnapshotBank(bank), before);
        EXPECT_EQ(ReadBytes(shared + "/" + name), Pattern(50, 1));
        fs::remove(shared + "/" + name);
    }
}

TEST_F(HostileFolder, BanksWhoseNamesDifferByALeadingDotKeepTheirHiddenFilesApart)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    const std::string hidden = dir / ".b.raw";
    WriteBank(hidden, {Pattern(600, 7), Pattern(800, 9)}, 8000);
    const TBankSnapshot hiddenBefore = SnapshotBank(hidden);
    WriteBytes(dir / "long.wav", CanonicalWav(Pattern(1000, 3), 8000));
    // Killed between putting its new data file in place and its new index: the old data file lies
    // under a temporary name.
    const TRunResult killed = RunUnderStrace({"-e", "trace=renameat2", "-e", "inject=renameat2:signal=SIGKILL:when=2"},
                                             SOUNDBANK_EXECUTABLE, {"replace", hidden, "1", dir / "long.wav"});
    ASSERT_NE(killed.ExitStatus, 0);
    ASSERT_TRUE(fs::exists(dir / "..b.raw.commit"));
    // The other bank's commands leave those files alone...
    EXPECT_EQ(Soundbank({"list", bank}).ExitStatus, 0);
    EXPECT_EQ(Soundbank({"add", bank, wav}).ExitStatus, 0);
    // ...so the killed change can still be taken back.
    const TRunResult recovered = Soundbank({"list", hidden});
    EXPECT_EQ(recovered.ExitStatus, 0) << recovered.Err;
    EXPECT_EQ(SnapshotBank(hidden), hiddenBefore);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({".b.raw", ".b.sdt", "b.raw", "b.sdt", "in.wav", "long.wav"}));
}

TEST_F(HostileFolder, ExtractRefusesEveryHiddenWorkingNameAsItsOutput)
{
    const TBankSnapshot before = SnapshotBank(bank);
    for (const std::string name : {".b.raw.commit", ".b.raw.lock", ".b.raw.rollback", ".b.raw.123.tmp",
                                    ".b.raw.0123456789abcdef.1.undo", ".b.raw.0123456789abcdef.owner",
                                    ".other.raw.commit", "..b.raw.commit.77.tmp"}) {
        SCOPED_TRACE(name);
        const TRunResult result = Soundbank({"extract", bank, "1", dir / name});
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err,
                  "soundbank: " + dir / name +
                      ": The output file has the name of a bank's hidden working file (a lock, journal or "
                      "kept copy); choose another name.\n");
        EXPECT_FALSE(fs::exists(dir / name));
    }
    EXPECT_EQ(Soundbank({"list", bank}).ExitStatus, 0);
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(Soundbank({"extract", bank, "1", dir / ".hidden.wav"}).ExitStatus, 0);
}

TEST_F(HostileFolder, EveryCommandWorksForTheLongestNamesTheFilesystemTakes)
{
    for (const std::size_t length : {236u, 246u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'q') + ".raw";
        const std::string data = dir / name;
        WriteBytes(dir / "same.wav", CanonicalWav(Pattern(400, 90), 8000));
        WriteBytes(dir / "long.wav", CanonicalWav(Pattern(900, 30), 8000));
        const std::vector<std::vector<std::string>> commands = {
            {"new", data, wav},          {"add", data, wav},          {"list", data},
            {"replace", data, "1", dir / "long.wav"},  // a rewrite
            {"replace", data, "2", dir / "same.wav"},  // in place, the same length
            {"check", data},             {"extract", data, "1", dir / "out.wav"},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0]);
            const TRunResult result = Soundbank(command);
            EXPECT_EQ(result.ExitStatus, 0) << result.Err;
        }
        EXPECT_EQ(FileSize(data), 900 + 400);
        fs::remove(data);
        fs::remove(dir / (name.substr(0, name.size() - 4) + ".sdt"));
        fs::remove(dir / "out.wav");
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "in.wav", "long.wav", "same.wav"}));
    }
}

TEST_F(HostileFolder, AKilledNewOfAFreshBankLeavesNothingOnceTheBankIsNamedAgain)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    const std::string fresh = dir / "c.raw";
    // Killed as it puts its journal in place: both new files are written, under temporary names.
    const TRunResult killed = RunUnderStrace({"-e", "trace=rename", "-e", "inject=rename:signal=SIGKILL:when=1"},
                                             SOUNDBANK_EXECUTABLE, {"new", fresh, wav});
    ASSERT_NE(killed.ExitStatus, 0);
    ASSERT_GT(dir.Names().size(), 4u);
    const TRunResult listed = Soundbank({"list", fresh});
    EXPECT_EQ(listed.ExitStatus, 1);
    EXPECT_EQ(listed.Err, "soundbank: " + fresh + ": No such file or directory.\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "in.wav"}));
}

TEST_F(HostileFolder, ALockFileThatIsNoFileIsNamed)
{
    fs::create_directory(dir / "elsewhere");
    const std::string lock = dir / ".b.raw.lock";
    const TBankSnapshot before = SnapshotBank(bank);
    for (const std::string kind : {"a symbolic link", "a folder"}) {
        SCOPED_TRACE(kind);
        if (kind == "a folder")
            fs::create_directory(lock);
        else
            fs::create_symlink(dir / "elsewhere/x", lock);
        for (const std::string command : {"list", "add"}) {
            const TRunResult result =
                Soundbank(command == "list" ? std::vector<std::string>{"list", bank}
                                            : std::vector<std::string>{"add", bank, wav});
            EXPECT_EQ(result.ExitStatus, 1);
            EXPECT_EQ(result.Err,
                      "soundbank: " + lock + ": The lock file of the bank " + bank + " is " + kind +
                          ", which this program never makes; remove it, then try again.\n");
        }
        fs::remove(lock);
    }
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST_F(HostileFolder, LongNamesAlikeInTheirFirst200BytesKeepTheirHiddenFilesApart)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    // 251 bytes each: no hidden name of theirs fits whole, so each is cut short and closed with a hash.
    const std::string alike(243, 'q');
    const std::string first = dir / (alike + "-one.raw");
    const std::string second = dir / (alike + "-two.raw");
    WriteBank(first, {Pattern(600, 7), Pattern(800, 9)}, 8000);
    WriteBank(second, {Pattern(500, 11), Pattern(700, 13)}, 8000);
    const TBankSnapshot firstBefore = SnapshotBank(first);
    WriteBytes(dir / "long.wav", CanonicalWav(Pattern(1000, 3), 8000));
    // The first killed between putting its new data file in place and its new index.
    const TRunResult killed = RunUnderStrace({"-e", "trace=renameat2", "-e", "inject=renameat2:signal=SIGKILL:when=2"},
                                             SOUNDBANK_EXECUTABLE, {"replace", first, "1", dir / "long.wav"});
    ASSERT_NE(killed.ExitStatus, 0);
    std::map<std::string, TBytes> leftByFirst;
    std::string firstLock;
    for (const std::string& name : dir.Names()) {
        if (name.front() != '.')
            continue;
        leftByFirst[name] = ReadBytes(dir / name);
        if (name.ends_with(".lock"))
            firstLock = dir / name;
    }
    ASSERT_TRUE(std::any_of(leftByFirst.begin(), leftByFirst.end(),
                            [](const auto& left) { return left.first.ends_with(".commit"); }));
    ASSERT_FALSE(firstLock.empty());
    {
        // As if the first's change still ran: its lock is held while the second bank is changed.
        const int held = ::open(firstLock.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        for (const std::vector<std::string>& command : {std::vector<std::string>{"list", second},
                                                        {"replace", second, "2", dir / "long.wav"},
                                                        {"move", second, "2", "1"},
                                                        {"add", second, wav}}) {
            SCOPED_TRACE(command[0]);
            const TRunResult result = Soundbank(command);
            EXPECT_EQ(result.Err, "");
            if (result.ExitStatus != 0) {
                ADD_FAILURE() << "exit status " << result.ExitStatus;
                break;  // a wait for the first bank's lock runs out only after 30 s
            }
        }
        ::close(held);
    }
    EXPECT_EQ(SnapshotBank(second).Index.size(), 3 * 20u);
    for (const auto& [name, bytes] : leftByFirst) {
        ASSERT_TRUE(fs::exists(dir / name)) << "the second bank removed " << name;
        EXPECT_EQ(ReadBytes(dir / name), bytes) << "the second bank changed " << name;
    }
    const TRunResult recovered = Soundbank({"list", first});
    EXPECT_EQ(recovered.ExitStatus, 0) << recovered.Err;
    EXPECT_EQ(SnapshotBank(first), firstBefore);
    EXPECT_EQ(dir.Names(),
              std::vector<std::string>({"b.raw", "b.sdt", "in.wav", "long.wav", alike + "-one.raw", alike + "-one.sdt",
                                        alike + "-two.raw", alike + "-two.sdt"}));
}

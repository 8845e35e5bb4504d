// What soundbank refuses or treats with care so that no bank is damaged:
// names a bank cannot safely have, outputs that are the bank itself, inputs
// that are not files, and outputs that are not regular files.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <utility>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "bank/BankPath.h"

namespace fs = std::filesystem;

namespace {

class BankSafetyCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
        WriteBytes(wav, CanonicalWav(Pattern(4, 200), 8000));
    }

    static TRunResult Run(const std::vector<std::string>& args, const TRunOptions& options = {})
    {
        return RunProcess(SOUNDBANK_EXECUTABLE, args, options);
    }

    TTempDir dir;
    const std::string bank = dir / "b.raw";
    const std::string wav = dir / "in.wav";
};

}  // namespace

TEST_F(BankSafetyCli, NamesThatWouldShareOrLoseAnIndexAreRefused)
{
    fs::create_directory(dir / "sub");
    const auto noExtension = [](const std::string& named) {
        return "soundbank: " + named + ": A bank's data file name must end in an extension such as .raw.\n";
    };
    const auto ownIndex = [](const std::string& named) {
        return "soundbank: " + named + ": The data file is its own index file.\n";
    };
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"new", dir / "fresh", wav}, noExtension(dir / "fresh")},
        {{"new", dir / "flash", wav}, noExtension(dir / "flash")},
        {{"new", dir / "ab", wav}, noExtension(dir / "ab")},
        {{"new", dir / "sub/ab", wav}, noExtension(dir / "sub/ab")},
        {{"new", dir / "x.sdt", wav}, ownIndex(dir / "x.sdt")},
        {{"add", dir / "b.sdt", wav}, ownIndex(dir / "b.sdt")},
        {{"list", dir / "b.sdt"}, ownIndex(dir / "b.sdt")},
    };
    const TBankSnapshot before = SnapshotBank(bank);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err, c.Err);
    }
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "in.wav", "sub"}));
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST_F(BankSafetyCli, ExtractNeverWritesOverTheBank)
{
    const TBankSnapshot before = SnapshotBank(bank);
    fs::create_hard_link(bank, dir / "alias.raw");
    for (const std::string& out : {bank, dir / "b.sdt", dir / "alias.raw"}) {
        SCOPED_TRACE(out);
        const TRunResult result = Run({"extract", bank, "1", out});
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err, "soundbank: " + out + ": The output file is one of the bank's own files.\n");
        EXPECT_EQ(SnapshotBank(bank), before);
    }
}

namespace {

// Every file in `folder` with its bytes, to see that nothing in it changed.
std::map<std::string, TBytes> FolderBytes(const fs::path& folder)
{
    std::map<std::string, TBytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

}  // namespace

TEST_F(BankSafetyCli, NoCommandMakesOrChangesABankUnderAHiddenWorkingName)
{
    // A bank under a hidden working name of b.raw's would lose its data file
    // to b.raw's next command, as a killed command's leftover.
    const std::string temporary = dir / ".b.raw.5.tmp";
    fs::create_directory(dir / "edited");
    WriteBytes(dir / "edited/Sound 1.wav", CanonicalWav(Pattern(10, 7), 8000));
    const std::vector<std::vector<std::string>> commands = {
        {"new", temporary, wav},
        {"add", temporary, wav},
        {"replace", temporary, "1", wav},
        {"replace-all", temporary, dir / "edited"},
        {"insert", temporary, "1", wav},
        {"delete", temporary, "1"},
        {"move", temporary, "2", "1"},
        {"set", temporary, "1", "--rate", "9000"},
        {"new", dir / ".b.raw.7.out.tmp", wav},
        {"new", dir / "..b.raw.commit.77.tmp", wav},
        {"new", dir / ".b.raw.lock", wav},
        {"new", dir / ".b.raw.0123456789abcdef.1.undo", wav},
        {"new", dir / ".b.raw.0123456789abcdef.owner", wav},
    };
    const TBankSnapshot before = SnapshotBank(bank);
    const std::vector<std::string> names = dir.Names();
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        // As an older release let one be made: every command but new then finds a bank to change.
        if (command[1] == temporary)
            WriteBank(temporary, {Pattern(6, 3), Pattern(4, 9)}, 8000);
        const std::map<std::string, TBytes> planted = FolderBytes(dir.Path());
        const TRunResult result = Run(command);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err,
                  "soundbank: " + command[1] +
                      ": The bank file has the name of a bank's hidden working file (a lock, journal or "
                      "kept copy); choose another name.\n");
        EXPECT_EQ(FolderBytes(dir.Path()), planted);
        if (command[1] == temporary) {
            fs::remove(temporary);
            fs::remove(IndexPathOf(temporary));
        }
        EXPECT_EQ(Run({"list", bank}).ExitStatus, 0);
        EXPECT_EQ(SnapshotBank(bank), before);
        EXPECT_EQ(dir.Names(), names);
    }
}

TEST_F(BankSafetyCli, ExtractToStandardOutputNeverWritesOverTheBankOrItsHiddenFiles)
{
    // Standard output as the shell opened it: appended to, or read and written in place.
    const auto extractTo = [&](const std::string& redirection, const std::string& target) {
        return RunProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" extract \"$1\" 2 - " + redirection + "\"$2\"", SOUNDBANK_EXECUTABLE, bank, target});
    };
    fs::create_hard_link(dir / "b.sdt", dir / "alias.sdt");
    WriteBytes(dir / ".c.raw.commit", {1, 2, 3});  // another bank's journal
    // A live window's undo history of b.raw: its mark is held.
    const std::string history = dir / ".b.raw.0123456789abcdef.1.undo";
    WriteBytes(history, Pattern(6, 5));
    WriteBytes(dir / ".b.raw.0123456789abcdef.owner", {});
    const int mark = ::open((dir / ".b.raw.0123456789abcdef.owner").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(mark, LOCK_EX), 0);
    const std::string ownFile = ": Standard output is one of the bank's own files.\n";
    const std::string hiddenFile =
        ": Standard output is a bank's hidden working file (a lock, journal or kept copy).\n";
    const struct {
        std::string Redirection;
        std::string Target;
        std::string Err;
    } cases[] = {
        {">>", dir / "b.sdt", "soundbank: " + dir / "b.sdt" + ownFile},
        {"1<>", dir / "b.raw", "soundbank: " + dir / "b.raw" + ownFile},
        {">>", dir / "alias.sdt", "soundbank: " + dir / "b.sdt" + ownFile},
        {">>", dir / ".c.raw.commit", "soundbank: " + dir / ".c.raw.commit" + hiddenFile},
        {">>", history, "soundbank: " + history + hiddenFile},
    };
    const std::map<std::string, TBytes> before = FolderBytes(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Redirection + c.Target);
        for (const auto& [name, bytes] : before)  // in place, so that each case stands on its own
            WriteBytes(dir / name, bytes);
        const TRunResult result = extractTo(c.Redirection, c.Target);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(FolderBytes(dir.Path()), before);
    }
    ::close(mark);
    EXPECT_EQ(Run({"check", bank}).ExitStatus, 0);

    // A pipe, and a file of no bank's, are written as ever.
    const TBytes expected = CanonicalWav(Pattern(8, 40), 8000);
    const TRunResult piped = Run({"extract", bank, "2", "-"});
    EXPECT_EQ(piped.ExitStatus, 0);
    EXPECT_EQ(TBytes(piped.Out.begin(), piped.Out.end()), expected);
    WriteBytes(dir / "takes.wav", {9});
    const TRunResult appended = extractTo(">>", dir / "takes.wav");
    EXPECT_EQ(appended.ExitStatus, 0) << appended.Err;
    TBytes both = {9};
    both.insert(both.end(), expected.begin(), expected.end());
    EXPECT_EQ(ReadBytes(dir / "takes.wav"), both);
}

TEST_F(BankSafetyCli, ExtractWritesToStandardOutputAFifoOrADeviceInPlace)
{
    const TBytes expected = CanonicalWav(Pattern(8, 40), 8000);

    const TRunResult piped = Run({"extract", bank, "2", "-"});
    EXPECT_EQ(piped.ExitStatus, 0);
    EXPECT_EQ(TBytes(piped.Out.begin(), piped.Out.end()), expected);
    WriteBytes(dir / "piped.wav", {});
    TRunOptions toFile;
    toFile.StdoutPath = dir / "piped.wav";
    EXPECT_EQ(Run({"extract", bank, "2", "-"}, toFile).ExitStatus, 0);
    EXPECT_EQ(ReadBytes(dir / "piped.wav"), expected);

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return ReadBytes(dir / "fifo"); });
    EXPECT_EQ(Run({"extract", bank, "2", dir / "fifo"}).ExitStatus, 0);
    EXPECT_EQ(reader.get(), expected);
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    EXPECT_EQ(Run({"extract", bank, "2", "/dev/null"}).ExitStatus, 0);
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(BankSafetyCli, ASoundThatIsNoRegularFileIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    const TBankSnapshot before = SnapshotBank(bank);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", bank, dir / "fifo.wav"}, {"replace", bank, "1", dir / "fifo.wav"},
          {"new", dir / "c.raw", dir / "fifo.wav"}, {"add", bank, dir.Path()}}) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const TRunResult result = Run(args);
        EXPECT_EQ(result.ExitStatus, 1);
        if (args.back() == dir.Path())
            EXPECT_EQ(result.Err, "soundbank: " + dir.Path() + ": Is a directory.\n");
        else
            EXPECT_EQ(result.Err, "soundbank: " + dir / "fifo.wav: Not a regular file.\n");
    }
    EXPECT_EQ(SnapshotBank(bank), before);
}

TEST_F(BankSafetyCli, AKilledExtractLeavesNothingBehind)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    // Killed as it writes the output, and once the output is whole but not yet named.
    for (const std::string call : {"pwrite64", "fsync"}) {
        SCOPED_TRACE(call);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        WriteBytes(dir / "out/keep.wav", {1, 2, 3});
        const TRunResult result = RunUnderStrace({"-e", "trace=" + call, "-e", "inject=" + call + ":signal=SIGKILL"},
                                                 SOUNDBANK_EXECUTABLE, {"extract", bank, "2", dir / "out/keep.wav"});
        EXPECT_NE(result.ExitStatus, 0);
        EXPECT_EQ(ReadBytes(dir / "out/keep.wav"), TBytes({1, 2, 3}));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>({"keep.wav"}));
    }
}

TEST_F(BankSafetyCli, ExtractRemovesTheTemporaryFilesOfDeadExtractsOnly)
{
    // Where a filesystem has no unnamed files, Extract writes under a
    // temporary name it holds locked; a file no one holds is a dead writer's,
    // whatever process ids say (another pid namespace sees other ones).
    WriteBytes(dir / ".out.wav.11.out.tmp", {1});
    WriteBytes(dir / ".out.wav.22.out.tmp", {2});
    const int held = ::open((dir / ".out.wav.22.out.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(Run({"extract", bank, "1", dir / "out.wav"}).ExitStatus, 0);
    ::close(held);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({".out.wav.22.out.tmp", "b.raw", "b.sdt", "in.wav", "out.wav"}));
}

TEST_F(BankSafetyCli, ExtractAllRemovesTheTemporaryFilesOfDeadWritersOnceForTheWholeFolder)
{
    // The folder is looked through once, for every output's temporaries,
    // not once for each sample's name: any name, dead, goes; a held one stays.
    const fs::path out = dir / "out";
    fs::create_directories(out);
    WriteBytes(out / ".Sound 1.wav.11.out.tmp", {1});
    WriteBytes(out / ".other.flac.12.out.tmp", {2});
    WriteBytes(out / ".Sound 2.wav.22.out.tmp", {3});
    WriteBytes(out / ".notes.txt", {4});  // not a temporary
    WriteBytes(out / ".x.out.tmp", {5});  // no number: not one of ours
    const int held = ::open((out / ".Sound 2.wav.22.out.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(Run({"extract-all", bank, out}).ExitStatus, 0);
    ::close(held);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>(
                         {".Sound 2.wav.22.out.tmp", ".notes.txt", ".x.out.tmp", "Sound 1.wav", "Sound 2.wav"}));
}

TEST_F(BankSafetyCli, AJournalThatCannotBeReadIsAnErrorNotAnAbsence)
{
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to run soundbank as another user";
    const std::string journal = dir / ".b.raw.commit";
    WriteBytes(journal, {1, 2, 3});
    WriteBytes(dir / ".b.raw.rollback", Pattern(9, 1));
    ::chmod(journal.c_str(), 0600);
    ::chmod(dir.Path().c_str(), 0755);
    const TBankSnapshot before = SnapshotBank(bank);
    const TRunResult result = RunProcess("/usr/bin/setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                              SOUNDBANK_EXECUTABLE, "list", bank});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with("soundbank: " + bank + ": The bank was left half-changed, and its journal " +
                                       journal + " cannot be followed here"))
        << result.Err;
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(ReadBytes(dir / ".b.raw.rollback"), Pattern(9, 1));
    EXPECT_EQ(ReadBytes(journal), TBytes({1, 2, 3}));
}

TEST_F(BankSafetyCli, AWaitForAnotherProgramSaysWhatItWaitsFor)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    // The first Add is stopped at its first flush, holding the bank, until
    // the second has said what it waits for (however slowly a loaded machine
    // gets either there).
    TTempDir logs;
    const int tracer = StartProcess({"env", kTracedChildEnvironment, "strace", "-f", "-o", logs / "first.trace", "-e",
                                     "trace=fsync", "-e", "inject=fsync:signal=SIGSTOP:when=1", SOUNDBANK_EXECUTABLE,
                                     "add", bank, wav},
                                    logs / "first.out", logs / "first.err");
    const auto eventually = [](const auto& condition) {
        for (int k = 0; k < 12000 && !condition(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    };
    // strace's line "PID --- stopped by SIGSTOP ---" names the stopped soundbank.
    int first = 0;
    const auto stopped = [&] {
        std::ifstream trace(logs / "first.trace");
        for (std::string line; std::getline(trace, line);)
            if (line.ends_with("--- stopped by SIGSTOP ---"))
                first = std::stoi(line);
        return first > 0;
    };
    struct TResumed {
        const int& Pid;
        ~TResumed()
        {
            if (Pid > 0)
                ::kill(Pid, SIGCONT);
        }
    } resumed{first};
    ASSERT_TRUE(eventually(stopped));
    // Its journal was being flushed: it holds the bank.
    const auto journalWritten = [&] {
        const std::vector<std::string> names = dir.Names();
        return std::any_of(names.begin(), names.end(),
                           [](const std::string& name) { return name.starts_with("..b.raw.commit"); });
    };
    ASSERT_TRUE(journalWritten());
    const int second = StartProcess({SOUNDBANK_EXECUTABLE, "add", bank, wav}, logs / "second.out", logs / "second.err");
    const auto secondErr = [&] {
        const TBytes err = ReadBytes(logs / "second.err");
        return std::string(err.begin(), err.end());
    };
    // Its line is written whole, or the second has ended without one.
    int secondStatus = 0;
    bool secondEnded = false;
    EXPECT_TRUE(eventually([&] {
        secondEnded = secondEnded || ::waitpid(second, &secondStatus, WNOHANG) == second;
        return secondEnded || secondErr().find('\n') != std::string::npos;
    }));
    ::kill(std::exchange(first, 0), SIGCONT);
    const int firstStatus = WaitForProcess(tracer);
    if (!secondEnded)
        secondStatus = WaitForProcess(second);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
    EXPECT_EQ(secondErr(), "soundbank: waiting for another program to finish changing " + bank + "\n");
    EXPECT_EQ(ReadBytes(dir / "b.sdt").size(), 4 * 20u);
}

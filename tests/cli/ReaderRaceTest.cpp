// Readers racing changes, and flushes that fail: a reader gets a sample
// wholly as it was when it started (or a clear failure), whatever a change
// does meanwhile and whether or not it could take the lock; a change whose
// flush fails is a failed change, and so is an extract whose output's.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <utility>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeader = 44;

TRunResult Soundbank(const std::vector<std::string>& args)
{
    return RunProcess(SOUNDBANK_EXECUTABLE, args);
}

TBytes AudioOf(const std::string& wavPath)
{
    const TBytes wav = ReadBytes(wavPath);
    return wav.size() < kHeader ? TBytes{} : TBytes(wav.begin() + kHeader, wav.end());
}

bool WaitForSize(const std::string& path, int64_t size)
{
    for (int k = 0; k < 12000; ++k) {
        std::error_code error;
        if (static_cast<int64_t>(fs::file_size(path, error)) >= size && !error)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// How many times the command flushes a file or folder when nothing fails.
int CountFlushes(const std::vector<std::string>& args)
{
    TTempDir logs;
    std::vector<std::string> all = {"-f", "-o", logs / "trace", "-e", "trace=fsync", SOUNDBANK_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    TRunOptions traced;
    traced.Environment = {kTracedChildEnvironment};
    if (RunProcess("/usr/bin/strace", all, traced).ExitStatus != 0)
        return -1;
    std::ifstream trace(logs / "trace");
    int count = 0;
    for (std::string line; std::getline(trace, line);)
        count += line.find("fsync(") != std::string::npos ? 1 : 0;
    return count;
}

class ReaderRace : public ::testing::Test {
protected:
    TTempDir dir;
    const std::string bank = dir / "b.raw";
};

}  // namespace

// An extract slowed down block by block while the same sample is replaced:
// the replace does not wait for it, and the extract gets the old sample whole.
TEST_F(ReaderRace, AnExtractGetsTheSampleAsItWasWhileItIsReplaced)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    constexpr std::size_t kSample = 8 << 20;
    const struct {
        const char* Name;
        std::size_t NewSize;
    } cases[] = {{"the same length, written in place", kSample}, {"the last sample, shorter", kSample / 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBytes old = Pattern(kSample, 11);
        WriteBank(bank, {old}, 22050);
        WriteBytes(dir / "new.wav", CanonicalWav(Pattern(c.NewSize, 99), 22050));
        const std::string out = dir / "out.wav";
        const int reader = StartProcess({"env", kTracedChildEnvironment, "strace", "-f", "-o", "/dev/null", "-e",
                                         "trace=pread64", "-e", "inject=pread64:delay_enter=300000:when=2+",
                                         SOUNDBANK_EXECUTABLE, "extract", bank, "1", "-"},
                                        out, dir / "err.txt");
        ASSERT_TRUE(WaitForSize(out, kHeader + 1)) << "the extract never started writing";
        const TRunResult replaced = Soundbank({"replace", bank, "1", dir / "new.wav"});
        EXPECT_EQ(replaced.ExitStatus, 0) << replaced.Err;
        const int status = WaitForProcess(reader);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(dir / "err.txt").size();
        EXPECT_TRUE(AudioOf(out) == old) << "the extract saw the replace";
        EXPECT_EQ(ReadBytes(bank), Pattern(c.NewSize, 99));
        EXPECT_EQ(Soundbank({"list", bank}).ExitStatus, 0);
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "err.txt", "new.wav", "out.wav"}));
    }
}

// A user who may read the bank but not write its folder takes no lock: held
// between reading the index and opening the data file while the bank's owner
// rewrites it, the reader still gets sample 2 wholly old or wholly new.
TEST_F(ReaderRace, AReaderWithoutTheLockSeesTheBankBeforeOrAfterARewrite)
{
    if (!StraceInstalled() || ::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs strace, root and setpriv";
    const TBytes first = Pattern(4000, 1), second = Pattern(6000, 2), longer = Pattern(9000, 3);
    WriteBank(bank, {first, second}, 8000);
    WriteBytes(dir / "long.wav", CanonicalWav(longer, 8000));
    ::chmod(dir.Path().c_str(), 0755);
    fs::create_directory(dir / "out");
    ::chmod((dir / "out").c_str(), 01777);
    const std::string out = dir / "out/two.wav";
    const int reader = StartProcess({"env",
                                     kTracedChildEnvironment,
                                     "strace",
                                     "-f",
                                     "-o",
                                     dir / "out/trace",
                                     "-P",
                                     bank,
                                     "-e",
                                     "trace=openat",
                                     "-e",
                                     "inject=openat:delay_enter=1500000",
                                     "/usr/bin/setpriv",
                                     "--reuid=2001",
                                     "--regid=2001",
                                     "--clear-groups",
                                     SOUNDBANK_EXECUTABLE,
                                     "extract",
                                     bank,
                                     "2",
                                     out},
                                    dir / "out/stdout", dir / "out/stderr");
    // The trace shows the reader's open of the data file begun: it is held there.
    ASSERT_TRUE(WaitForSize(dir / "out/trace", 1)) << "the reader never opened the data file";
    const TRunResult replaced = Soundbank({"replace", bank, "1", dir / "long.wav"});
    ASSERT_EQ(replaced.ExitStatus, 0) << replaced.Err;
    const int status = WaitForProcess(reader);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(AudioOf(out) == second) << "sample 2 came out mixed with the rewritten bank";
}

// Every flush of a change made to fail in turn (as a failing disk would):
// the command fails unless no flush was failed; the bank is old or new, and
// old whenever the failure came before the commit point.
TEST_F(ReaderRace, AFailedFlushIsAFailedChange)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    WriteBytes(dir / "same.wav", CanonicalWav(Pattern(8, 70), 8000));
    WriteBytes(dir / "long.wav", CanonicalWav(Pattern(30, 80), 8000));
    const struct {
        const char* Name;
        std::vector<std::string> Args;
    } commands[] = {
        {"add", {"add", bank, dir / "long.wav"}},
        {"replace, rewritten", {"replace", bank, "1", dir / "long.wav"}},
        {"replace, in place", {"replace", bank, "2", dir / "same.wav"}},
        {"new over the bank", {"new", bank, dir / "long.wav"}},
    };
    for (const auto& command : commands) {
        WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
        const TBankSnapshot old = SnapshotBank(bank);
        ASSERT_EQ(Soundbank(command.Args).ExitStatus, 0) << command.Name;
        const TBankSnapshot changed = SnapshotBank(bank);
        const std::vector<std::string> names = dir.Names();
        WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
        const int flushes = CountFlushes(command.Args);
        ASSERT_GT(flushes, 2) << command.Name;
        for (int flush = 1; flush <= flushes + 1; ++flush) {
            SCOPED_TRACE(std::string(command.Name) + ", flush " + std::to_string(flush) + " fails");
            WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
            const TRunResult run = RunUnderStrace(
                {"-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=" + std::to_string(flush)},
                SOUNDBANK_EXECUTABLE, command.Args);
            const TBankSnapshot now = SnapshotBank(bank);
            if (flush > flushes) {
                EXPECT_EQ(run.ExitStatus, 0) << run.Err;
                EXPECT_EQ(now, changed);
                continue;
            }
            EXPECT_EQ(run.ExitStatus, 1) << run.Err;
            EXPECT_TRUE(now == old || now == changed);
            if (now == changed) {
                EXPECT_NE(run.Err.find("was changed, but the disk did not confirm the change"), std::string::npos)
                    << run.Err;
            }
            EXPECT_EQ(Soundbank({"list", bank}).ExitStatus, 0);
            EXPECT_EQ(dir.Names(), names);
        }
    }
    // The case first seen: the folder's flush after the journal appears.
    WriteBank(bank, {Pattern(6, 0), Pattern(8, 40)}, 8000);
    const TBankSnapshot old = SnapshotBank(bank);
    const TRunResult run = RunUnderStrace({"-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2"},
                                          SOUNDBANK_EXECUTABLE, {"add", bank, dir / "long.wav"});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(SnapshotBank(bank), old);
}

// Every flush of an extract made to fail in turn: the command fails unless no
// flush was failed; each output is complete under its name or not there, and
// nothing else is left beside them. When only the folder's flush fails, every
// file is there and the failure says that their names are not confirmed.
TEST_F(ReaderRace, AFailedFlushOfAnOutputIsAFailedExtract)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    WriteBank(bank, {Pattern(6, 0), Pattern(8, 40), Pattern(10, 80)}, 8000);
    const std::string out = dir / "out";
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        const char* Unconfirmed;
    } commands[] = {
        {"extract", {"extract", bank, "2", out + "/two.wav"}, "was written, but the disk did not confirm its name"},
        {"extract-all", {"extract-all", bank, out}, "were written, but the disk did not confirm their names"},
    };
    const auto emptyOutput = [&] {
        fs::remove_all(out);
        fs::create_directory(out);
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        emptyOutput();
        ASSERT_EQ(Soundbank(command.Args).ExitStatus, 0);
        std::map<std::string, TBytes> written;
        for (const auto& entry : fs::directory_iterator(out))
            written[entry.path().filename().string()] = ReadBytes(entry.path().string());
        emptyOutput();
        const int flushes = CountFlushes(command.Args);
        ASSERT_GT(flushes, 1);
        for (int flush = 1; flush <= flushes + 1; ++flush) {
            SCOPED_TRACE("flush " + std::to_string(flush) + " of " + std::to_string(flushes) + " fails");
            emptyOutput();
            const TRunResult run = RunUnderStrace(
                {"-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=" + std::to_string(flush)},
                SOUNDBANK_EXECUTABLE, command.Args);
            EXPECT_EQ(run.ExitStatus, flush > flushes ? 0 : 1) << run.Err;
            std::size_t present = 0;
            for (const auto& entry : fs::directory_iterator(out)) {
                const std::string name = entry.path().filename().string();
                ASSERT_TRUE(written.contains(name)) << "left in the output folder: " << name;
                EXPECT_EQ(ReadBytes(entry.path().string()), written[name]) << name << " is not whole";
                ++present;
            }
            if (flush >= flushes) {
                EXPECT_EQ(present, written.size());
            }
            if (flush == flushes) {
                EXPECT_NE(run.Err.find(command.Unconfirmed), std::string::npos) << run.Err;
            }
        }
    }
}

namespace {

// A process run under strace, which stops it (SIGSTOP) as the call that
// `filters` pick returns. Stopped() waits for that, however long it takes,
// and Resume() lets it go on.
class TStoppedProcess {
public:
    TStoppedProcess(const std::vector<std::string>& command, const std::vector<std::string>& filters,
                    const std::string& logs, const std::string& name)
        : trace_(logs + "/" + name + ".trace"), err_(logs + "/" + name + ".err")
    {
        std::vector<std::string> line = {"env", kTracedChildEnvironment, "strace", "-f", "-o", trace_};
        line.insert(line.end(), filters.begin(), filters.end());
        line.insert(line.end(), command.begin(), command.end());
        tracer_ = StartProcess(line, logs + "/" + name + ".out", err_);
    }
    TStoppedProcess(const TStoppedProcess&) = delete;
    TStoppedProcess& operator=(const TStoppedProcess&) = delete;
    ~TStoppedProcess()
    {
        Resume();
        if (tracer_ > 0)
            WaitForProcess(tracer_);
    }

    bool Stopped()
    {
        // strace's line "PID --- stopped by SIGSTOP ---" names the stopped process.
        return TraceShows([&](const std::string& line) {
            if (line.ends_with("--- stopped by SIGSTOP ---"))
                pid_ = std::stoi(line);
            return pid_ > 0;
        });
    }
    // Waits until the trace has a line with `what` in it.
    bool Traced(const std::string& what)
    {
        return TraceShows([&](const std::string& line) { return line.find(what) != std::string::npos; });
    }
    void Resume()
    {
        if (pid_ > 0)
            ::kill(std::exchange(pid_, 0), SIGCONT);
    }
    // Resumes it and waits for its end; its raw wait status.
    int Finish()
    {
        Resume();
        return WaitForProcess(std::exchange(tracer_, 0));
    }
    std::string Err() const
    {
        const TBytes err = ReadBytes(err_);
        return std::string(err.begin(), err.end());
    }

private:
    template <typename Match>
    bool TraceShows(Match match) const
    {
        for (int k = 0; k < 12000; ++k) {
            std::ifstream lines(trace_);
            for (std::string line; std::getline(lines, line);)
                if (match(line))
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string trace_, err_;
    int tracer_ = 0;
    int pid_ = 0;
};

// A change in place of sample 2, stopped once its new bytes are in the data
// file (at their flush): its journal and its lock file are there.
TStoppedProcess ReplaceStoppedMidway(const std::string& bank, const std::string& wav, const std::string& logs)
{
    return TStoppedProcess({SOUNDBANK_EXECUTABLE, "replace", bank, "2", wav},
                           {"-P", bank, "-e", "trace=fdatasync", "-e", "inject=fdatasync:signal=SIGSTOP:when=1"},
                           logs, "writer");
}

}  // namespace

// A reader without the lock that found no lock file, and then finds the
// journal of a change that began meanwhile, cannot know that change was
// killed: it waits for the change and reads the bank as it became, rather
// than calling it half-changed and advising to move the journal away.
TEST_F(ReaderRace, AReaderWithoutTheLockWaitsForAChangeThatBeganWhileItLooked)
{
    if (!StraceInstalled() || ::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs strace, root and setpriv";
    const TBytes second = Pattern(6000, 2), replacement = Pattern(6000, 9);
    WriteBank(bank, {Pattern(4000, 1), second}, 8000);
    TTempDir outside;
    ::chmod(outside.Path().c_str(), 01777);
    WriteBytes(outside / "same.wav", CanonicalWav(replacement, 8000));
    ::chmod(dir.Path().c_str(), 0755);
    // The reader stopped once it has found no lock file to take (its second open of the lock's name), before
    // it looks for a journal; the change then begins and is stopped midway; the reader goes on.
    const std::string lock = dir / ".b.raw.lock", journal = dir / ".b.raw.commit";
    TStoppedProcess reader({"/usr/bin/setpriv", "--reuid=2001", "--regid=2001", "--clear-groups",
                            SOUNDBANK_EXECUTABLE, "extract", bank, "2", outside / "two.wav"},
                           {"-P", lock, "-P", journal, "-e", "trace=openat,newfstatat", "-e",
                            "inject=openat:signal=SIGSTOP:when=2"},
                           outside.Path(), "reader");
    ASSERT_TRUE(reader.Stopped());
    TStoppedProcess writer = ReplaceStoppedMidway(bank, outside / "same.wav", outside.Path());
    ASSERT_TRUE(writer.Stopped());
    reader.Resume();
    // It has seen the journal: now it waits for the change's lock, rather than failing at once.
    ASSERT_TRUE(reader.Traced(".b.raw.commit\", {st_mode"));
    const int writerStatus = writer.Finish();
    const int readerStatus = reader.Finish();
    EXPECT_TRUE(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 0) << writer.Err();
    ASSERT_TRUE(WIFEXITED(readerStatus) && WEXITSTATUS(readerStatus) == 0) << reader.Err();
    EXPECT_EQ(ReadBytes(outside / "two.wav"), CanonicalWav(replacement, 8000));
}

// A change in place whose journal another program moves away while it runs
// (following advice given at the wrong moment, say) still takes itself back
// when it then fails: from the journal it holds open, not from its name.
TEST_F(ReaderRace, AChangeWhoseJournalIsMovedAwayStillTakesItselfBack)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    WriteBank(bank, {Pattern(4000, 1), Pattern(6000, 2)}, 8000);
    WriteBytes(dir / "same.wav", CanonicalWav(Pattern(6000, 9), 8000));
    const TBankSnapshot old = SnapshotBank(bank);
    TTempDir logs;
    TStoppedProcess writer = ReplaceStoppedMidway(bank, dir / "same.wav", logs.Path());
    ASSERT_TRUE(writer.Stopped());
    fs::rename(dir / ".b.raw.commit", logs / "moved.commit");
    const int status = writer.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << writer.Err();
    EXPECT_EQ(SnapshotBank(bank), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "same.wav"}));
}

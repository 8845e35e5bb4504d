// Every changing command on a real exFAT, where a commit cannot swap files in
// one step nor keep a second link to the old one: the old file is renamed
// aside, and the journal takes a killed command back all the same.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "ChildProcess.h"
#include "ExfatFilesystem.h"
#include "TestFiles.h"
#include "operations/AppendWave.h"
#include "operations/CheckBank.h"
#include "operations/ExtractToWave.h"
#include "operations/NewBank.h"
#include "operations/ReplaceWave.h"
#include "support/RecoverBank.h"
#include "transactions/BankTransaction.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int RunDriver(const std::vector<std::string>& args, std::string* out)
{
    TTempDir logs;
    std::vector<std::string> command = {BANK_DRIVER};
    command.insert(command.end(), args.begin(), args.end());
    const int status = WaitForProcess(StartProcess(command, logs / "out", "/dev/null"));
    if (out) {
        const TBytes bytes = ReadBytes(logs / "out");
        *out = std::string(bytes.begin(), bytes.end());
    }
    return status;
}

class Exfat : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Failure();
    }

    void WriteOldBank()
    {
        for (const auto& entry : fs::directory_iterator(disk.Path()))
            fs::remove_all(entry.path());
        WriteBank(Bank(), {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3)}, 22050);
        WriteBytes(disk / "in.wav", CanonicalWav(Pattern(1000, 9), 8000));
        fs::create_directory(disk / "edits");
        WriteBytes(disk / "edits/a.wav", CanonicalWav(Pattern(300, 50), 8000));
    }

    std::string Bank() const { return disk / "b.raw"; }

    TExfatFilesystem disk;
};

}  // namespace

TEST_F(Exfat, EveryChangingCommandWorks)
{
    const std::string wav = disk / "in.wav";
    const struct {
        const char* Name;
        std::function<void(const std::string& bank, const std::string& wav)> Run;
        std::vector<TBytes> Samples;
    } cases[] = {
        {"Add",
         [](auto& b, auto& w) { AppendWave({.Bank = b, .Sounds = {w}}); },
         {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3), Pattern(1000, 9)}},
        {"Replace",
         [](auto& b, auto& w) {
             const std::vector<TIndexRecord> shown = LoadBankRecords(b);
             ReplaceSamples({.Bank = b, .Rows = {1}, .Sounds = {w}, .Expected = &shown});
         },
         {Pattern(600, 1), Pattern(1000, 9), Pattern(400, 3)}},
        {"Replace several",
         [this](auto& b, auto& w) {
             ReplaceSamples({.Bank = b, .Rows = {0, 2}, .Sounds = {w, disk / "edits/a.wav"}});
         },
         {Pattern(1000, 9), Pattern(800, 2), Pattern(300, 50)}},
        {"New over the bank", [](auto& b, auto& w) { NewBank({.Bank = b, .Sounds = {w}}); }, {Pattern(1000, 9)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteOldBank();
        c.Run(Bank(), wav);
        EXPECT_TRUE(CheckBank(Bank()).empty());
        const std::vector<TIndexRecord> records = LoadBankRecords(Bank());
        ASSERT_EQ(records.size(), c.Samples.size());
        const TBytes data = ReadBytes(Bank());
        for (std::size_t k = 0; k < records.size(); ++k)
            EXPECT_EQ(TBytes(data.begin() + records[k].Offset, data.begin() + records[k].Offset + records[k].Size),
                      c.Samples[k]);
        EXPECT_EQ(NamesIn(disk.Path()), std::vector<std::string>({"b.raw", "b.sdt", "edits", "in.wav"}));
    }
    WriteOldBank();
    TOpenSample sample = OpenSample(Bank(), 1);
    ExtractToWave(sample, disk / "out.wav");
    EXPECT_EQ(ReadBytes(disk / "out.wav"), CanonicalWav(Pattern(800, 2), 22050));
    EXPECT_EQ(NamesIn(disk.Path()), std::vector<std::string>({"b.raw", "b.sdt", "edits", "in.wav", "out.wav"}));
}

TEST_F(Exfat, ACommandKilledBeforeAnyStepLeavesTheOldOrTheNewBank)
{
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"replace", "1"}, {"new"}, {"add"}}) {
        const std::string& command = extra[0];
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, Bank(), disk / "in.wav"};
        args.insert(args.end(), extra.begin() + 1, extra.end());
        WriteOldBank();
        const TBankSnapshot oldBank = SnapshotBank(Bank());
        std::string out;
        ASSERT_EQ(RunDriver(args, &out), 0);
        const int steps = std::stoi(out);
        const TBankSnapshot newBank = SnapshotBank(Bank());
        int endedOld = 0, endedNew = 0;
        for (int step = 1; step <= steps; ++step) {
            WriteOldBank();
            std::vector<std::string> dying = args;
            dying.insert(dying.end(), {"--die-before-step", std::to_string(step)});
            const int status = RunDriver(dying, nullptr);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
            RecoverBank(Bank());
            const TBankSnapshot after = SnapshotBank(Bank());
            endedOld += after == oldBank;
            endedNew += after == newBank;
            EXPECT_TRUE(after == oldBank || after == newBank) << "a mixed bank after a kill before step " << step;
            EXPECT_EQ(NamesIn(disk.Path()), std::vector<std::string>({"b.raw", "b.sdt", "edits", "in.wav"}))
                << "step " << step;
        }
        std::cout << "  exFAT " << command << ": killed before each of " << steps << " steps: " << endedOld
                  << " old, " << endedNew << " new\n";
    }
}

// exFAT keeps whole seconds: a reader without the lock (a user who may not
// write the bank's folder) cannot see by the files' times that a change in
// place came between its reading the index and its opening the data file.
// Held there while root replaces sample 2 in place with audio of the same
// length at another rate, the reader still extracts the sample wholly as it
// was or wholly as it became: never the old rate with the new audio.
TEST(ExfatReader, AReaderWithoutTheLockGetsOneStateOfASampleChangedInPlace)
{
    if (!fs::exists("/usr/bin/setpriv") || !fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs setpriv and strace";
    TExfatFilesystem disk(TExfatUsers::OthersRead);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Failure();
    const std::string bank = disk / "b.raw";
    const TBytes oldAudio = Pattern(20000, 2), newAudio = Pattern(20000, 7);
    WriteBank(bank, {Pattern(100000, 1), oldAudio, Pattern(100000, 3)}, 11025);
    TTempDir outside;
    ::chmod(outside.Path().c_str(), 01777);
    WriteBytes(outside / "new.wav", CanonicalWav(newAudio, 8000));
    const std::string out = outside / "two.wav", trace = outside / "trace";

    // Every open of the data file held 1.5 s; the reader is inside the first
    // one once the trace shows it begun.
    const int reader = StartProcess({"env", kTracedChildEnvironment, "strace", "-o", trace, "-P", bank, "-e",
                                     "trace=openat", "-e", "inject=openat:delay_enter=1500000", "/usr/bin/setpriv",
                                     "--reuid=2001", "--regid=2001", "--clear-groups", SOUNDBANK_CLI, "extract", bank,
                                     "2", out},
                                    outside / "stdout", outside / "stderr");
    bool inside = false;
    for (int k = 0; k < 12000 && !inside; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream lines(trace);
        for (std::string line; std::getline(lines, line);)
            inside = inside || line.find("openat(") != std::string::npos;
    }
    ASSERT_TRUE(inside) << "the reader never opened the data file";
    const int replaced = WaitForProcess(StartProcess({SOUNDBANK_CLI, "replace", bank, "2", outside / "new.wav"},
                                                     outside / "replace.out", outside / "replace.err"));
    EXPECT_TRUE(WIFEXITED(replaced) && WEXITSTATUS(replaced) == 0);
    const int status = WaitForProcess(reader);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const TBytes wav = ReadBytes(out);
    EXPECT_TRUE(wav == CanonicalWav(oldAudio, 11025) || wav == CanonicalWav(newAudio, 8000))
        << "sample 2 came out with " << (wav.size() > 28 ? wav[24] + 256 * wav[25] : 0) << " Hz and "
        << (wav.size() > 44 && TBytes(wav.begin() + 44, wav.end()) == newAudio ? "the new audio" : "other audio");
}

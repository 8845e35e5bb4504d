// Processes killed in the middle of changing a bank. After the kill and the
// recovery that the next command runs first, the bank must be wholly old or
// wholly new, never a mix: first by a kill just before each file step in turn
// (the driver kills itself there), then by SIGKILL at random moments during a
// Replace of a 200 MiB bank, through the test driver and the soundbank tool.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include "ChildProcess.h"
#include "LargeBank.h"
#include "TestFiles.h"
#include "bank/BankPath.h"
#include "bank/IndexRecord.h"
#include "bank/WaveHeader.h"
#include "operations/AppendWave.h"
#include "operations/BankCommands.h"
#include "operations/CheckBank.h"
#include "support/Noise.h"
#include "support/RecoverBank.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

bool KilledBySigkill(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool ExitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

std::string ReadText(const std::string& path)
{
    const TBytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Hidden files a commit leaves beside the bank while it runs.
struct TLeftovers {
    int Temporary = 0;  // new versions not yet in place
    int Other = 0;      // rollback copies and the journal
};

TLeftovers LeftoversIn(const std::string& folder)
{
    TLeftovers found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() != '.')
            continue;
        if (name.ends_with(".tmp"))
            ++found.Temporary;
        else
            ++found.Other;
    }
    return found;
}

bool JournalPresent(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".commit"))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// A kill just before each file step of a small command.

// The bank a case changes: three samples of 600, 800 and 400 bytes, or the
// large bank whose middle alone a move or a same-length replace changes
// (LargeBank.h), with or without a reader holding its data file all along.
enum class TBankShape { Small, Large, LargeUnderReader };

struct TDriverCase {
    const char* Command;
    std::vector<std::string> Extra;  // after DATA and WAV
    std::size_t WavBytes = 1000;     // the WAV's audio (of a small bank's case)
    const char* Label = nullptr;     // the case's name, when not the command's
    TBankShape Shape = TBankShape::Small;

    std::string Name() const { return Label ? Label : Command; }
};

void PrintTo(const TDriverCase& driverCase, std::ostream* out)
{
    *out << driverCase.Name();
}

// The bank driver killed at a file step, on the case's bank and a WAV (of the
// case's `WavBytes` of audio; for the large bank, of its replacement), made
// anew for each run.
template <typename Case>
class KilledDriverTest : public ::testing::TestWithParam<Case> {
protected:
    void WriteOldBank()
    {
        fs::remove_all(bank.Path());
        fs::create_directory(bank.Path());
        if (this->GetParam().Shape == TBankShape::Small) {
            WriteBank(bank / "b.raw", {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3)});
            WriteBytes(bank / "in.wav", CanonicalWav(Pattern(this->GetParam().WavBytes, 9), 8000));
        } else {
            WriteLargeBank(bank / "b.raw");
            WriteBytes(bank / "in.wav", CanonicalWav(LargeBankReplacementAudio(), kLargeBankReplacementRate));
        }
    }

    // BANK_DRIVER COMMAND DATA WAV, then `arguments`; its raw wait status.
    int RunDriverCommand(const std::string& command, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> line = {BANK_DRIVER, command, bank / "b.raw", bank / "in.wav"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        std::optional<TBankReader> reader;
        if (this->GetParam().Shape == TBankShape::LargeUnderReader) {
            reader.emplace(bank / "b.raw");
            EXPECT_TRUE(reader->Holding());
        }
        return WaitForProcess(StartProcess(line, logs / "out", logs / "err"));
    }

    TTempDir bank;
    TTempDir logs;
};

class KilledBeforeAFileStep : public KilledDriverTest<TDriverCase> {
protected:
    int RunDriver(std::vector<std::string> tail)
    {
        tail.insert(tail.begin(), GetParam().Extra.begin(), GetParam().Extra.end());
        return RunDriverCommand(GetParam().Command, tail);
    }
};

}  // namespace

TEST_P(KilledBeforeAFileStep, LeavesTheOldOrTheNewBankAfterRecovery)
{
    WriteOldBank();
    const TBankSnapshot oldBank = SnapshotBank(bank / "b.raw");
    const int full = RunDriver({});
    ASSERT_TRUE(ExitedWith(full, 0)) << ReadText(logs / "err");
    const int steps = std::stoi(ReadText(logs / "out"));
    const TBankSnapshot newBank = SnapshotBank(bank / "b.raw");
    ASSERT_NE(newBank, oldBank);

    int endedOld = 0, endedNew = 0, journals = 0;
    for (int step = 1; step <= steps; ++step) {
        WriteOldBank();
        const int status = RunDriver({"--die-before-step", std::to_string(step)});
        ASSERT_TRUE(KilledBySigkill(status)) << "step " << step << ": " << ReadText(logs / "err");

        const bool journal = JournalPresent(bank.Path());
        journals += journal;
        if (!journal) {
            // Without a journal nothing needs undoing: the bank is whole already.
            const TBankSnapshot killed = SnapshotBank(bank / "b.raw");
            EXPECT_TRUE(killed == oldBank || killed == newBank) << "step " << step << " of " << steps;
        }
        RecoverBank(bank / "b.raw");
        const TBankSnapshot recovered = SnapshotBank(bank / "b.raw");
        if (recovered == oldBank) {
            ++endedOld;
        } else if (recovered == newBank) {
            ++endedNew;
        } else {
            ADD_FAILURE() << "a mixed bank after a kill before step " << step << " of " << steps;
        }
        const TLeftovers leftovers = LeftoversIn(bank.Path());
        EXPECT_EQ(leftovers.Other, 0) << "step " << step << ": a journal or rollback copy outlived recovery";
        EXPECT_EQ(leftovers.Temporary, 0) << "step " << step << ": a temporary file outlived recovery";
    }
    std::cout << "  " << GetParam().Name() << ": killed before each of " << steps << " file steps: " << endedOld
              << " old, " << endedNew << " new; " << journals << " left a journal to roll back\n";
    // Removing the journal is the last step of a change, so every death
    // before a step with a journal present is rolled back.
    EXPECT_EQ(endedOld + endedNew, steps);
    EXPECT_GT(endedOld, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, KilledBeforeAFileStep,
                         ::testing::Values(TDriverCase{"replace", {"1"}}, TDriverCase{"new", {}},
                                           TDriverCase{"add", {}},
                                           TDriverCase{"replace", {"1"}, 800, "replaceInPlace"},
                                           TDriverCase{"replace", {"2"}, 1000, "replaceLastLonger"},
                                           TDriverCase{"replace", {"2"}, 100, "replaceLastShorter"},
                                           TDriverCase{"insert", {"1"}}, TDriverCase{"delete", {"0", "1"}},
                                           TDriverCase{"delete", {"2"}, 1000, "deleteTheLast"},
                                           TDriverCase{"move", {"2", "0"}}, TDriverCase{"set", {"1"}},
                                           // Only the middle of a data file over 128 KiB changes.
                                           TDriverCase{"move", {"2", "1"}, 0, "moveLargeMiddle", TBankShape::Large},
                                           TDriverCase{"replace", {"1"}, 0, "replaceLargeMiddleUnderReader",
                                                       TBankShape::LargeUnderReader}),
                         [](const auto& test) { return test.param.Name(); });

// Every change the bank takes runs in the driver by its name alone, with its
// Undo and Redo: the cases above and below are some of them.
TEST(BankDriver, RunsEveryRegisteredChangeByItsNameWithItsUndoAndRedo)
{
    for (const TBankCommand& command : BankCommands()) {
        SCOPED_TRACE(command.Name);
        std::vector<std::string> rows;
        if (command.Needs.Rows == ERowsNeeded::One || command.Needs.Rows == ERowsNeeded::Place)
            rows = {"1"};
        else if (command.Needs.Rows == ERowsNeeded::Several || command.Needs.Rows == ERowsNeeded::FromTo)
            rows = {"2", "0"};
        std::optional<TBankSnapshot> original, changed;
        for (const std::string prefix : {"", "undo-", "redo-"}) {
            const TTempDir bank, logs;
            WriteBank(bank / "b.raw", {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3)});
            WriteBytes(bank / "in.wav", CanonicalWav(Pattern(1000, 9), 8000));
            original = SnapshotBank(bank / "b.raw");
            std::vector<std::string> line = {BANK_DRIVER, prefix + std::string(command.Name), bank / "b.raw",
                                             bank / "in.wav"};
            line.insert(line.end(), rows.begin(), rows.end());
            ASSERT_TRUE(ExitedWith(WaitForProcess(StartProcess(line, logs / "out", logs / "err")), 0))
                << prefix << ": " << ReadText(logs / "err");
            const TBankSnapshot after = SnapshotBank(bank / "b.raw");
            if (prefix.empty())
                changed = after;
            EXPECT_NE(*changed, *original);
            EXPECT_EQ(after, prefix == "undo-" ? *original : *changed) << prefix;
        }
    }
}

// ---------------------------------------------------------------------------
// A kill just before each file step of an Undo or a Redo of a Replace: after
// recovery the bank is wholly as before that step or wholly after it, and
// the dead process's history is gone.

namespace {

struct TUndoCase {
    const char* Name;
    bool Redo;
    std::size_t WavBytes;  // for sample 2 of 600, 800 and 400 bytes
    const char* Row;
    const char* Change = "replace";  // the change taken back or put back again
    const char* To = nullptr;        // where a move takes the row
    TBankShape Shape = TBankShape::Small;
};

void PrintTo(const TUndoCase& c, std::ostream* out)
{
    *out << c.Name;
}

class KilledUndoStep : public KilledDriverTest<TUndoCase> {
protected:
    int RunDriver(const std::string& command, std::vector<std::string> tail)
    {
        if (GetParam().To)
            tail.insert(tail.begin(), GetParam().To);
        tail.insert(tail.begin(), GetParam().Row);
        return RunDriverCommand(command, tail);
    }
};

}  // namespace

TEST_P(KilledUndoStep, LeavesTheBankBeforeOrAfterTheStep)
{
    const std::string command = std::string(GetParam().Redo ? "redo-" : "undo-") + GetParam().Change;
    WriteOldBank();
    const TBankSnapshot original = SnapshotBank(bank / "b.raw");
    ASSERT_TRUE(ExitedWith(RunDriver(GetParam().Change, {}), 0)) << ReadText(logs / "err");
    const TBankSnapshot replaced = SnapshotBank(bank / "b.raw");
    ASSERT_NE(replaced, original);
    // Before an Undo the bank is replaced; before a Redo it is the original.
    const TBankSnapshot before = GetParam().Redo ? original : replaced;
    const TBankSnapshot after = GetParam().Redo ? replaced : original;

    WriteOldBank();
    ASSERT_TRUE(ExitedWith(RunDriver(command, {}), 0)) << ReadText(logs / "err");
    ASSERT_EQ(SnapshotBank(bank / "b.raw"), after);
    const int steps = std::stoi(ReadText(logs / "out"));
    int endedBefore = 0, endedAfter = 0;
    for (int step = 1; step <= steps; ++step) {
        WriteOldBank();
        ASSERT_TRUE(KilledBySigkill(RunDriver(command, {"--die-before-step", std::to_string(step)})))
            << "step " << step << ": " << ReadText(logs / "err");
        RecoverBank(bank / "b.raw");
        const TBankSnapshot recovered = SnapshotBank(bank / "b.raw");
        if (recovered == before)
            ++endedBefore;
        else if (recovered == after)
            ++endedAfter;
        else
            ADD_FAILURE() << "a mixed bank after a kill before step " << step << " of " << steps;
        const TLeftovers leftovers = LeftoversIn(bank.Path());
        EXPECT_EQ(leftovers.Other + leftovers.Temporary, 0) << "step " << step << ": something outlived recovery";
    }
    std::cout << "  " << GetParam().Name << ": killed before each of " << steps << " file steps: " << endedBefore
              << " before, " << endedAfter << " after\n";
    EXPECT_GT(endedBefore, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledUndoStep,
                         ::testing::Values(TUndoCase{"undoInPlace", false, 800, "1"},
                                           TUndoCase{"undoRewrite", false, 1000, "1"},
                                           TUndoCase{"undoLast", false, 100, "2"},
                                           TUndoCase{"redoInPlace", true, 800, "1"},
                                           TUndoCase{"redoRewrite", true, 1000, "1"},
                                           TUndoCase{"redoLast", true, 100, "2"},
                                           TUndoCase{"undoDelete", false, 100, "1", "delete"},
                                           TUndoCase{"undoDeleteLast", false, 100, "2", "delete"},
                                           TUndoCase{"redoDeleteLast", true, 100, "2", "delete"},
                                           TUndoCase{"undoSet", false, 100, "1", "set"},
                                           TUndoCase{"redoSet", true, 100, "1", "set"},
                                           // Whole files put back that differ in the middle alone.
                                           TUndoCase{"undoMoveLargeMiddle", false, 0, "2", "move", "1",
                                                     TBankShape::Large},
                                           TUndoCase{"redoMoveLargeMiddle", true, 0, "2", "move", "1",
                                                     TBankShape::Large}),
                         [](const auto& test) { return std::string(test.param.Name); });

// ---------------------------------------------------------------------------
// A kill before each file step, and then the folder moved, renamed to a name
// with a tab and a newline, or copied (and the original changed afterwards):
// the journal names only the bank's own files within its folder, so each
// bank recovers on its own, wherever it now is, and never touches another.

namespace {

enum class TAftermath { Moved, RenamedOddly, Copied };

struct TAftermathCase {
    TDriverCase Driver;
    TAftermath Aftermath;
};

std::string AftermathName(TAftermath aftermath)
{
    switch (aftermath) {
    case TAftermath::Moved: return "Moved";
    case TAftermath::RenamedOddly: return "RenamedOddly";
    case TAftermath::Copied: return "Copied";
    }
    return "";
}

void PrintTo(const TAftermathCase& c, std::ostream* out)
{
    *out << c.Driver.Name() << " " << AftermathName(c.Aftermath);
}

class KilledThenFolderMoved : public ::testing::TestWithParam<TAftermathCase> {
protected:
    std::string Folder() const { return root / "bank"; }

    void WriteOldBank()
    {
        for (const auto& entry : fs::directory_iterator(root.Path()))
            fs::remove_all(entry.path());
        fs::create_directory(Folder());
        WriteBank(Folder() + "/b.raw", {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3)});
        WriteBytes(root / "in.wav", CanonicalWav(Pattern(GetParam().Driver.WavBytes, 9), 8000));
        WriteBytes(root / "more.wav", CanonicalWav(Pattern(50, 77), 8000));
    }

    int RunDriver(const std::vector<std::string>& tail)
    {
        std::vector<std::string> command = {BANK_DRIVER, GetParam().Driver.Command, Folder() + "/b.raw",
                                            root / "in.wav"};
        command.insert(command.end(), GetParam().Driver.Extra.begin(), GetParam().Driver.Extra.end());
        command.insert(command.end(), tail.begin(), tail.end());
        return WaitForProcess(StartProcess(command, logs / "out", logs / "err"));
    }

    TTempDir root;
    TTempDir logs;
};

}  // namespace

TEST_P(KilledThenFolderMoved, EachBankRecoversWhereItIsAndTouchesNoOther)
{
    WriteOldBank();
    const TBankSnapshot oldBank = SnapshotBank(Folder() + "/b.raw");
    ASSERT_TRUE(ExitedWith(RunDriver({}), 0)) << ReadText(logs / "err");
    const int steps = std::stoi(ReadText(logs / "out"));
    const TBankSnapshot newBank = SnapshotBank(Folder() + "/b.raw");

    int journals = 0;
    for (int step = 1; step <= steps; ++step) {
        WriteOldBank();
        ASSERT_TRUE(KilledBySigkill(RunDriver({"--die-before-step", std::to_string(step)}))) << "step " << step;
        journals += JournalPresent(Folder());
        std::string recovered;
        switch (GetParam().Aftermath) {
        case TAftermath::Moved:
            recovered = root / "moved";
            fs::rename(Folder(), recovered);
            break;
        case TAftermath::RenamedOddly:
            recovered = root / "odd\tname\nwith -dash ÿ";
            fs::rename(Folder(), recovered);
            break;
        case TAftermath::Copied: {
            recovered = root / "copy";
            fs::copy(Folder(), recovered, fs::copy_options::recursive);
            // The original goes on: it recovers and takes another sample.
            RecoverBank(Folder() + "/b.raw");
            AppendWave({.Bank = Folder() + "/b.raw", .Sounds = {root / "more.wav"}});
            break;
        }
        }
        const TBankSnapshot original = GetParam().Aftermath == TAftermath::Copied
                                           ? SnapshotBank(Folder() + "/b.raw")
                                           : TBankSnapshot{};
        RecoverBank(recovered + "/b.raw");
        const TBankSnapshot after = SnapshotBank(recovered + "/b.raw");
        EXPECT_TRUE(after == oldBank || after == newBank) << "a mixed bank after a kill before step " << step;
        const TLeftovers leftovers = LeftoversIn(recovered);
        EXPECT_EQ(leftovers.Other + leftovers.Temporary, 0) << "step " << step << ": something outlived recovery";
        if (GetParam().Aftermath == TAftermath::Copied) {
            EXPECT_TRUE(SnapshotBank(Folder() + "/b.raw") == original)
                << "step " << step << ": recovering the copy changed the original";
            EXPECT_TRUE(CheckBank(Folder() + "/b.raw").empty()) << "step " << step;
        }
    }
    std::cout << "  " << GetParam().Driver.Name() << ": " << steps << " kills, " << journals
              << " left a journal, each bank recovered in its new place\n";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KilledThenFolderMoved,
    ::testing::Values(TAftermathCase{{"replace", {"1"}}, TAftermath::Moved},
                      TAftermathCase{{"new", {}}, TAftermath::Moved},
                      TAftermathCase{{"add", {}}, TAftermath::Moved},
                      TAftermathCase{{"replace", {"1"}}, TAftermath::RenamedOddly},
                      TAftermathCase{{"add", {}}, TAftermath::RenamedOddly},
                      TAftermathCase{{"replace", {"1"}}, TAftermath::Copied},
                      TAftermathCase{{"new", {}}, TAftermath::Copied},
                      TAftermathCase{{"add", {}}, TAftermath::Copied},
                      TAftermathCase{{"replace", {"1"}, 800, "replaceInPlace"}, TAftermath::RenamedOddly},
                      TAftermathCase{{"replace", {"2"}, 100, "replaceLastShorter"}, TAftermath::Copied}),
    [](const auto& test) { return test.param.Driver.Name() + AftermathName(test.param.Aftermath); });

namespace {

// ---------------------------------------------------------------------------
// SIGKILL at random moments during a large Replace.

constexpr int64_t kMiB = 1 << 20;
constexpr int32_t kRate = 22050;

void WriteNoise(std::ofstream& out, int64_t count, uint64_t start)
{
    std::vector<uint8_t> block(kMiB);
    TNoise noise(start);
    for (int64_t done = 0; done < count; done += kMiB) {
        noise.Fill(block.data(), block.size());
        out.write(reinterpret_cast<const char*>(block.data()), std::min(kMiB, count - done));
    }
}

// Enough to tell two versions of a file apart; uses the library's own hash,
// which stays quick in unoptimised builds.
size_t HashOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string block(4 * kMiB, '\0');
    size_t hash = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const size_t part = std::hash<std::string_view>{}(
            std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
        hash = hash * 1099511628211ull ^ part;
    }
    return hash;
}

struct TBankState {
    size_t DataHash = 0;
    TBytes Index;
    bool operator==(const TBankState&) const = default;
};

TBankState StateOf(const std::string& dataPath)
{
    return {HashOfFile(dataPath), ReadBytes(IndexPathOf(dataPath))};
}

// How a program is told to replace sample 2 and to recover the bank.
struct TReplacingProgram {
    const char* Name;
    std::vector<std::string> (*Replace)(const std::string& dataPath, const std::string& wavPath);
    // Empty: recover in this process.
    std::vector<std::string> (*Recover)(const std::string& dataPath);
};

const TReplacingProgram kDriver = {
    "bank_driver",
    [](const std::string& data, const std::string& wav) {
        return std::vector<std::string>{BANK_DRIVER, "replace", data, wav, "1"};
    },
    nullptr,
};

#ifdef SOUNDBANK_CLI
const TReplacingProgram kSoundbank = {
    "soundbank",
    [](const std::string& data, const std::string& wav) {
        return std::vector<std::string>{SOUNDBANK_CLI, "replace", data, "2", wav};
    },
    [](const std::string& data) { return std::vector<std::string>{SOUNDBANK_CLI, "check", data}; },
};
#endif

struct TKillTally {
    int Runs = 0;
    int Unchanged = 0;  // the bank as it was before the run
    int Replaced = 0;   // the bank the run was making
    int FinishedBeforeTheKill = 0;
    int Journals = 0;
};

// Five samples of 30 to 50 MiB; sample 2 (50 MiB) is swapped back and forth
// with a 20 MiB one, so that every later sample moves each time.
class KilledLargeReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int64_t sizes[] = {30 * kMiB, 50 * kMiB, 40 * kMiB, 45 * kMiB, 35 * kMiB};
        std::ofstream data(dataPath(), std::ios::binary);
        std::vector<TIndexRecord> records;
        int64_t offset = 0;
        for (uint64_t k = 0; k < std::size(sizes); ++k) {
            WriteNoise(data, sizes[k], k);
            records.push_back({static_cast<int32_t>(offset), static_cast<int32_t>(sizes[k]), kRate, 0, 1});
            offset += sizes[k];
        }
        data.close();
        WriteBytes(IndexPathOf(dataPath()), EncodeRecords(records));
        WriteWav(oldWavPath(), sizes[1], 1);
        WriteWav(newWavPath(), 20 * kMiB, 100);
        oldState = StateOf(dataPath());

        expectedNewRecords = records;
        expectedNewRecords[1].Size = 20 * kMiB;
        for (std::size_t k = 2; k < records.size(); ++k)
            expectedNewRecords[k].Offset = expectedNewRecords[k - 1].Offset + expectedNewRecords[k - 1].Size;
    }

    static void WriteWav(const std::string& path, int64_t size, uint64_t start)
    {
        std::ofstream out(path, std::ios::binary);
        const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(static_cast<int32_t>(size), kRate));
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        WriteNoise(out, size, start);
    }

    std::string dataPath() const { return bank / "b.raw"; }
    std::string oldWavPath() const { return wavs / "old.wav"; }
    std::string newWavPath() const { return wavs / "new.wav"; }

    void Recover(const TReplacingProgram& program)
    {
        if (!program.Recover) {
            RecoverBank(dataPath());
            return;
        }
        const int status = WaitForProcess(StartProcess(program.Recover(dataPath()), logs / "out", logs / "err"));
        EXPECT_TRUE(ExitedWith(status, 0)) << ReadText(logs / "out") << ReadText(logs / "err");
    }

    // Runs the program `runs` times, each killed at a moment drawn evenly
    // from the length of a whole run: `atLeast` runs however long they take,
    // the rest while the time `budget` lasts.
    TKillTally KillRepeatedly(const TReplacingProgram& program, int runs, int atLeast, std::chrono::seconds budget)
    {
        TKillTally tally;
        const auto start = TClock::now();
        // Three whole runs, old to new to old to new, give the length of a
        // run (their median: the disk's write-back makes single runs vary)
        // and prove the round trip exact.
        std::vector<TClock::duration> lengths;
        TBankState newState;
        for (const bool toNew : {true, false, true}) {
            const auto runStart = TClock::now();
            const int status = WaitForProcess(StartProcess(
                program.Replace(dataPath(), toNew ? newWavPath() : oldWavPath()), logs / "out", logs / "err"));
            lengths.push_back(TClock::now() - runStart);
            EXPECT_TRUE(ExitedWith(status, 0)) << ReadText(logs / "err");
            if (toNew) {
                EXPECT_EQ(ReadBytes(IndexPathOf(dataPath())), EncodeRecords(expectedNewRecords));
                newState = StateOf(dataPath());
            } else {
                EXPECT_TRUE(StateOf(dataPath()) == oldState) << "replacing the sample back did not restore the bank";
            }
        }
        if (::testing::Test::HasFailure())
            return tally;
        std::sort(lengths.begin(), lengths.end());
        const auto wholeRun = lengths[1];

        const unsigned draw = std::random_device{}();
        std::mt19937 random(draw);
        const int64_t wholeRunMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count();
        std::uniform_int_distribution<int64_t> moment(0, wholeRunMicroseconds);
        bool isNew = true;
        auto earliestKill = TClock::duration::max();
        auto latestKill = TClock::duration::zero();
        while (tally.Runs < runs && (tally.Runs < atLeast || TClock::now() - start < budget)) {
            ++tally.Runs;
            const std::string wav = isNew ? oldWavPath() : newWavPath();
            const auto spawned = TClock::now();
            const pid_t pid = StartProcess(program.Replace(dataPath(), wav), logs / "out", logs / "err");
            std::this_thread::sleep_until(spawned + std::chrono::microseconds(moment(random)));
            ::kill(pid, SIGKILL);
            const auto killedAt = TClock::now() - spawned;
            latestKill = std::max(latestKill, killedAt);
            earliestKill = std::min(earliestKill, killedAt);
            const int killed = WaitForProcess(pid);
            if (ExitedWith(killed, 0))
                ++tally.FinishedBeforeTheKill;
            else
                EXPECT_TRUE(KilledBySigkill(killed)) << ReadText(logs / "err");
            tally.Journals += JournalPresent(bank.Path());

            Recover(program);
            const TBankState state = StateOf(dataPath());
            if (state == oldState || state == newState) {
                const bool nowNew = state == newState;
                ++(nowNew == isNew ? tally.Unchanged : tally.Replaced);
                isNew = nowNew;
            } else {
                ADD_FAILURE() << "run " << tally.Runs << " (random draw " << draw
                              << "): neither the old nor the new bank";
                return tally;
            }
            const TLeftovers leftovers = LeftoversIn(bank.Path());
            EXPECT_EQ(leftovers.Other, 0) << "a journal or rollback copy outlived recovery";
            EXPECT_EQ(leftovers.Temporary, 0) << "a temporary file outlived recovery";
        }
        const auto ms = [](TClock::duration d) {
            return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
        };
        std::cout << "  " << program.Name << ": a whole Replace takes about " << ms(wholeRun) << "; " << tally.Runs
                  << " runs killed at random (random draw " << draw << ") between " << ms(earliestKill) << " and "
                  << ms(latestKill) << ": " << tally.Unchanged << " ended with the bank as it was, "
                  << tally.Replaced << " with the sample replaced (" << tally.FinishedBeforeTheKill
                  << " had finished); " << tally.Journals << " left a journal to roll back\n";
        RecordProperty(std::string(program.Name) + " runs", tally.Runs);
        RecordProperty(std::string(program.Name) + " unchanged", tally.Unchanged);
        RecordProperty(std::string(program.Name) + " replaced", tally.Replaced);
        return tally;
    }

    TTempDir bank;
    TTempDir wavs;
    TTempDir logs;
    TBankState oldState;
    std::vector<TIndexRecord> expectedNewRecords;
};

}  // namespace

TEST_F(KilledLargeReplace, ThroughTheTestDriverLeavesTheOldOrTheNewBank)
{
    const TKillTally tally = KillRepeatedly(kDriver, 40, 10, std::chrono::seconds(90));
    EXPECT_GE(tally.Runs, 10);
}

TEST_F(KilledLargeReplace, ThroughSoundbankLeavesTheOldOrTheNewBank)
{
#ifdef SOUNDBANK_CLI
    const TKillTally tally = KillRepeatedly(kSoundbank, 20, 5, std::chrono::seconds(60));
    EXPECT_GE(tally.Runs, 5);
#else
    GTEST_SKIP() << "the soundbank tool is not built";
#endif
}

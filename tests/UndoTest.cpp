// Undo and Redo through the editor: every command taken back leaves both
// bank files byte for byte as before it and the table showing them; Redo
// puts it back; a failing step of either leaves the bank as it was; what the
// history keeps beside the bank is bounded and goes when the bank does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "FailingOpen.h"
#include "FakePorts.h"
#include "FaultCases.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "operations/OpenBank.h"
#include "operations/ReplaceWave.h"
#include "support/RecoverBank.h"
#include "transactions/BankTransaction.h"

namespace {

// A step in English, or "" for none.
std::string Named(const std::optional<TUndoStep>& step)
{
    return step ? EnglishText(*step) : std::string();
}

struct TShown {
    TBankSnapshot Bank;
    std::vector<TIndexRecord> Rows;
    bool operator==(const TShown&) const = default;
};

// A loaded bank of three samples (6, 8 and 4 bytes) and WAVs of every length a command needs.
class UndoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        WriteBank(dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)});
        for (const auto& [name, size] : {std::pair{"same.wav", 8}, {"long.wav", 12}, {"short.wav", 2}, {"six.wav", 6}})
            WriteBytes(dir / name,
                       CanonicalWav(Pattern(static_cast<std::size_t>(size), static_cast<uint8_t>(size * 7)), 11025));
        rig = std::make_unique<TEditorRig>();
        rig->Dialogs.Answers = {dir / "b.raw"};
        rig->Editor.Load();
    }

    TShown Shown() const { return {SnapshotBank(dir / "b.raw"), rig->Table.Records()}; }
    // The bank as read from disk must be what the table shows.
    void ExpectTableIsBank() const { EXPECT_EQ(rig->Table.Records(), LoadBankRecords(dir / "b.raw")); }

    void Replace(int row, const std::string& wav)
    {
        rig->Table.Select(row);
        rig->Dialogs.Answers = {dir / wav};
        rig->Editor.Replace();
    }
    void Add(const std::string& wav)
    {
        rig->Table.Select(0);
        rig->Dialogs.Answers = {dir / wav};
        rig->Editor.Add();
    }
    // "Sound N.wav" files for the given samples, of the given lengths, in a folder of their own.
    void ReplaceFromFolder(const std::vector<std::pair<int, std::size_t>>& samples)
    {
        const std::string folder = dir / ("from" + std::to_string(++folders));
        std::filesystem::create_directories(folder);
        for (const auto& [number, bytes] : samples)
            WriteBytes(folder + "/Sound " + std::to_string(number) + ".wav",
                       CanonicalWav(Pattern(bytes, static_cast<uint8_t>(number * 31)), 11025));
        rig->Dialogs.Answers = {folder};
        rig->Editor.ReplaceFromFolder();
    }
    void NewOverTheBank(const std::string& wav)
    {
        rig->Dialogs.Answers = {dir / "b.raw", dir / wav};
        rig->Editor.New();
    }
    // What a step taken says when only reading the table back failed, for `reason`.
    std::string ReadBackFailure(const std::string& reason) const
    {
        return "The bank " + dir / "b.raw" + " was changed, but could not be read back (" + reason +
            "); load it again to see it as it is.";
    }
    std::vector<std::string> HistoryFiles() const
    {
        std::vector<std::string> kept;
        for (const std::string& name : dir.Names())
            if (name.ends_with(".undo"))
                kept.push_back(name);
        return kept;
    }

    TTempDir dir;
    std::unique_ptr<TEditorRig> rig;
    int folders = 0;
};

struct TChange {
    const char* Name;
    std::function<void(UndoTest&)> Run;
    const char* Label;
};

}  // namespace

// Each command, in place or rewritten, undone and redone twice over.
TEST_F(UndoTest, EachCommandIsUndoneAndRedoneByteForByte)
{
    const TChange changes[] = {
        {"Replace, same length", [](UndoTest& t) { t.Replace(1, "same.wav"); }, "Replace sound 2"},
        {"Replace, longer", [](UndoTest& t) { t.Replace(1, "long.wav"); }, "Replace sound 2"},
        {"Replace, shorter", [](UndoTest& t) { t.Replace(0, "short.wav"); }, "Replace sound 1"},
        {"Replace the last, longer", [](UndoTest& t) { t.Replace(2, "long.wav"); }, "Replace sound 3"},
        {"Replace the last, shorter", [](UndoTest& t) { t.Replace(2, "short.wav"); }, "Replace sound 3"},
        {"Add", [](UndoTest& t) { t.Add("long.wav"); }, "Add sound 4"},
        {"Add a dropped file", [](UndoTest& t) { t.rig->Editor.AddFiles({t.dir / "six.wav"}); }, "Add sound 4"},
        {"Replace with a dropped file", [](UndoTest& t) { t.rig->Editor.ReplaceWithFile(0, t.dir / "short.wav"); },
         "Replace sound 1"},
        {"Replace from folder, in place", [](UndoTest& t) { t.ReplaceFromFolder({{1, 6}, {2, 8}, {3, 30}}); },
         "Replace from folder"},
        {"Replace from folder, rewritten", [](UndoTest& t) { t.ReplaceFromFolder({{1, 2}, {3, 4}}); },
         "Replace from folder"},
        {"New over the bank", [](UndoTest& t) { t.NewOverTheBank("long.wav"); }, "New bank"},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TearDown();
        rig.reset();
        SetUp();
        const TShown before = Shown();
        change.Run(*this);
        const TShown after = Shown();
        ASSERT_NE(after.Bank, before.Bank);
        EXPECT_EQ(Named(rig->Editor.History().UndoStep()), change.Label);
        for (int round = 0; round < 2; ++round) {
            rig->Editor.Undo();
            EXPECT_EQ(Shown(), before);
            ExpectTableIsBank();
            EXPECT_FALSE(rig->Editor.History().CanUndo());
            EXPECT_EQ(Named(rig->Editor.History().RedoStep()), change.Label);
            rig->Editor.Redo();
            EXPECT_EQ(Shown(), after);
            ExpectTableIsBank();
            EXPECT_EQ(Named(rig->Editor.History().UndoStep()), change.Label);
        }
        rig.reset();
        EXPECT_TRUE(HistoryFiles().empty()) << "the history outlived its editor";
    }
}

TEST_F(UndoTest, AMixedSequenceUndoneToTheStartGivesTheOriginalBank)
{
    const TShown original = Shown();
    std::vector<TShown> states = {original};
    const std::function<void()> steps[] = {
        [&] { Replace(1, "same.wav"); }, [&] { Add("long.wav"); },      [&] { Replace(3, "short.wav"); },
        [&] { Replace(0, "long.wav"); }, [&] { Replace(2, "same.wav"); }, [&] { Add("six.wav"); },
        [&] { Replace(1, "six.wav"); },  [&] { NewOverTheBank("same.wav"); }, [&] { Add("short.wav"); },
    };
    for (const auto& step : steps) {
        step();
        states.push_back(Shown());
    }
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        rig->Editor.Undo();
        EXPECT_EQ(Shown(), states[k - 1]) << "undoing step " << k;
    }
    EXPECT_FALSE(rig->Editor.History().CanUndo());
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), original.Bank);
    for (std::size_t k = 1; k < states.size(); ++k) {
        rig->Editor.Redo();
        EXPECT_EQ(Shown(), states[k]) << "redoing step " << k;
    }
    // A new change after an undo ends the redo steps.
    rig->Editor.Undo();
    Replace(0, "six.wav");
    EXPECT_FALSE(rig->Editor.History().CanRedo());
}

// Every file step of an Undo and of a Redo made to fail in turn: the bank is
// wholly as it was, with the table, the kept files and the step itself
// unchanged, so that it can be taken after all; or, when only reading the
// table back failed, wholly taken, and said so.
TEST_F(UndoTest, EveryFailingStepOfUndoAndRedoLeavesTheBankWhole)
{
    const TChange changes[] = {
        {"in place", [](UndoTest& t) { t.Replace(1, "same.wav"); }, ""},
        {"rewritten", [](UndoTest& t) { t.Replace(1, "long.wav"); }, ""},
        {"last", [](UndoTest& t) { t.Replace(2, "short.wav"); }, ""},
        {"added", [](UndoTest& t) { t.Add("six.wav"); }, ""},
    };
    for (const TChange& change : changes) {
        for (const bool redo : {false, true}) {
            const auto prepare = [&] {
                rig.reset();
                SetUp();
                change.Run(*this);
                if (redo)
                    rig->Editor.Undo();
            };
            const auto take = [&] { redo ? rig->Editor.Redo() : rig->Editor.Undo(); };
            prepare();
            const int64_t steps = CountFileSteps(take);
            const TShown taken = Shown();
            ASSERT_GT(steps, 2);
            int whole = 0, takenButUnread = 0;
            // A failing step and a short write: the other codes take the failing step's path.
            for (const TFault& fault : {kFaults[0], kFaults[std::size(kFaults) - 1]}) {
                for (int64_t step = 1; step <= steps; ++step) {
                    const std::string where = std::string(change.Name) + (redo ? ", redo, " : ", undo, ") +
                                              fault.Name + " at step " + std::to_string(step);
                    prepare();
                    const TShown before = Shown();
                    const std::vector<std::string> names = dir.Names();
                    FaultInjection::Reset();
                    fault.Arm(step);
                    std::string error;
                    try {
                        take();
                    } catch (...) {
                        error = CurrentFailureMessage();
                    }
                    FaultInjection::Reset();
                    if (SnapshotBank(dir / "b.raw") == taken.Bank) {
                        ++takenButUnread;
                        EXPECT_EQ(error, ReadBackFailure(fault.Text)) << where;
                        EXPECT_TRUE(rig->Table.Records().empty()) << where;
                        continue;
                    }
                    EXPECT_EQ(error, fault.Text + ".") << where;
                    ++whole;
                    EXPECT_EQ(Shown(), before) << where;
                    EXPECT_EQ(dir.Names(), names) << where;
                    take();
                    EXPECT_EQ(Shown(), taken) << where << ": the step could not be taken afterwards";
                }
            }
            // Only the last few steps, reading the index back, come after the commit.
            EXPECT_LE(takenButUnread, 4 * 2) << change.Name;
            EXPECT_GT(whole, takenButUnread) << change.Name;
        }
    }
}

namespace {

// One way of failing the `k`-th of the steps it counts in `undo`; returns what
// `undo` raised (empty when nothing), or nothing when it cannot fail them here.
using TFailAt = std::function<std::optional<std::string>(int64_t k, const std::function<void()>& undo)>;

// Each step after the commit point of an Undo, in place and rewritten, failed
// in turn (`steps` counts them in an Undo that does not fail; those before the
// commit leave the bank as it was, as the test above holds). The Undo is done,
// and never reported as failed: it succeeds (a stamp read again), or says the
// bank was changed, but ...; the bank is undone, the history keeps no file more
// than after an Undo that did not fail, and Redo gives the edited bank.
void ExpectEveryFailureAfterTheCommitLeavesTheUndoDone(UndoTest& t, const std::function<int64_t(UndoTest&)>& steps,
                                                       const TFailAt& failAt)
{
    const TChange changes[] = {
        {"in place", [](UndoTest& u) { u.Replace(1, "same.wav"); }, ""},
        {"rewritten", [](UndoTest& u) { u.Replace(1, "long.wav"); }, ""},
    };
    for (const TChange& change : changes) {
        const auto prepare = [&] {
            t.rig.reset();
            t.SetUp();
            const TShown original = t.Shown();
            change.Run(t);
            return original;
        };
        const TShown original = prepare();
        const TShown edited = t.Shown();
        const int64_t count = steps(t);
        const std::size_t keptAfterUndo = t.HistoryFiles().size();
        t.rig->Editor.Redo();
        const std::size_t keptAfterRedo = t.HistoryFiles().size();
        int afterCommit = 0, reported = 0;
        for (int64_t k = 1; k <= count; ++k) {
            const std::string where = std::string(change.Name) + ", step " + std::to_string(k) + " of " +
                std::to_string(count);
            prepare();
            const std::optional<std::string> error = failAt(k, [&] { t.rig->Editor.Undo(); });
            ASSERT_TRUE(error) << where;
            const TBankSnapshot bank = SnapshotBank(t.dir / "b.raw");
            ASSERT_TRUE(bank == original.Bank || bank == edited.Bank) << where << ": " << *error;
            const bool saysChanged = error->starts_with("The bank " + t.dir / "b.raw" + " was changed, but ");
            if (bank == edited.Bank) {
                EXPECT_FALSE(saysChanged) << where << ": " << *error;
                continue;  // before the commit point
            }
            ++afterCommit;
            reported += saysChanged ? 1 : 0;
            EXPECT_TRUE(error->empty() || saysChanged) << where << ": an Undo done was reported as " << *error;
            if (!t.rig->Table.Records().empty()) {
                EXPECT_EQ(t.rig->Table.Records(), original.Rows) << where;
            }
            EXPECT_EQ(t.HistoryFiles().size(), keptAfterUndo) << where;
            if (!t.rig->Editor.History().CanRedo()) {
                ADD_FAILURE() << where << ": the edit can no longer be redone after " << *error;
                continue;
            }
            t.rig->Editor.Redo();
            EXPECT_EQ(t.Shown(), edited) << where;
            EXPECT_EQ(t.HistoryFiles().size(), keptAfterRedo) << where;
        }
        EXPECT_GT(reported, 0) << change.Name << ": no failure after the commit point of " << afterCommit
                               << " was said";
    }
}

}  // namespace

TEST_F(UndoTest, AFailingFileStepAfterTheCommitOfAnUndoLeavesItDoneAndRedoable)
{
    ExpectEveryFailureAfterTheCommitLeavesTheUndoDone(
        *this, [](UndoTest& t) { return CountFileSteps([&] { t.rig->Editor.Undo(); }); },
        [](int64_t k, const std::function<void()>& undo) -> std::optional<std::string> {
            FaultInjection::Reset();
            FaultInjection::FailStep(k, IoCode::DeviceError);
            std::string error;
            try {
                undo();
            } catch (...) {
                error = CurrentFailureMessage();
            }
            FaultInjection::Reset();
            return error;
        });
}

// Below the file steps: the opens a folder's flush and the bank's new stamps make.
TEST_F(UndoTest, AFailingOpenAfterTheCommitOfAnUndoLeavesItDoneAndRedoable)
{
    if (!RunWithFailingOpen(0, [] {}).Watched)
        GTEST_SKIP() << "seccomp cannot watch a thread's system calls here";
    ExpectEveryFailureAfterTheCommitLeavesTheUndoDone(
        *this,
        [](UndoTest& t) {
            return static_cast<int64_t>(RunWithFailingOpen(0, [&] { t.rig->Editor.Undo(); }).Opens.size());
        },
        [](int64_t k, const std::function<void()>& undo) -> std::optional<std::string> {
            const TFailingOpenRun run = RunWithFailingOpen(static_cast<int>(k), undo);
            if (!run.Watched)
                return std::nullopt;
            return run.Error;
        });
}

TEST_F(UndoTest, ABankChangedByAnotherProgramIsNotRolledBack)
{
    Replace(1, "long.wav");
    // Another program adds a sample.
    TEditorRig other;
    other.Dialogs.Answers = {dir / "b.raw"};
    other.Editor.Load();
    other.Table.Select(0);
    other.Dialogs.Answers = {dir / "six.wav"};
    other.Editor.Add();
    const TBankSnapshot changed = SnapshotBank(dir / "b.raw");
    try {
        rig->Editor.Undo();
        ADD_FAILURE() << "undone";
    } catch (const TBankError& e) {
        EXPECT_EQ(std::string(e.what()), "The bank " + dir / "b.raw" +
                                             " was changed by another program; its changes made here can no longer "
                                             "be undone");
    }
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), changed);
    EXPECT_EQ(rig->Table.Count(), 4);
    EXPECT_FALSE(rig->Editor.History().CanUndo());
}

// Another program's change in place that keeps the length, the inode and
// both 64 KiB ends the fingerprint reads: the times give it away.
TEST_F(UndoTest, AChangeInTheMiddleOfTheBankByAnotherProgramIsNotRolledBack)
{
    WriteBank(dir / "b.raw", {Pattern(100'000, 1), Pattern(200'000, 2), Pattern(100'000, 3)});
    rig->Dialogs.Answers = {dir / "b.raw"};
    rig->Editor.Load();
    Replace(0, "long.wav");
    // Later (the files' times move in steps of a clock tick), another program writes sample 2's middle.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        const int fd = ::open((dir / "b.raw").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const TBytes other = Pattern(1000, 77);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 150'000), 1000);
        ::close(fd);
    }
    const TBankSnapshot changed = SnapshotBank(dir / "b.raw");
    EXPECT_THROW(rig->Editor.Undo(), TBankError);
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), changed);
    EXPECT_FALSE(rig->Editor.History().CanUndo());
}

// A command in another pid namespace (a container, a sandboxed app) sees no
// process with this one's id: the history's files stay all the same.
TEST_F(UndoTest, ACommandInAnotherPidNamespaceLeavesALiveHistoryAlone)
{
    if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare for a pid namespace of its own";
    Replace(1, "long.wav");
    const std::vector<std::string> kept = HistoryFiles();
    ASSERT_EQ(kept.size(), 2u);
    const TRunResult listed = RunProcess("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", SOUNDBANK_EXECUTABLE,
                                                              "list", dir / "b.raw"});
    ASSERT_EQ(listed.ExitStatus, 0) << listed.Err;
    EXPECT_EQ(HistoryFiles(), kept);
    rig->Editor.Undo();
    EXPECT_EQ(rig->Table.Records()[1].Size, 8);
}

TEST_F(UndoTest, TheHistoryIsBoundedInStepsAndInBytes)
{
    std::vector<TShown> states = {Shown()};
    for (int k = 0; k < 25; ++k) {
        Replace(k % 3, k % 2 ? "same.wav" : "long.wav");
        states.push_back(Shown());
    }
    EXPECT_EQ(rig->Editor.History().Steps(), TUndoHistory::kMostSteps);
    // The steps kept still go back exactly, the newest first.
    for (std::size_t k = states.size() - 1; rig->Editor.History().CanUndo(); --k) {
        rig->Editor.Undo();
        EXPECT_EQ(Shown(), states[k - 1]);
    }
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), states[states.size() - 1 - TUndoHistory::kMostSteps].Bank);

    // No more bytes than the bank holds, when that is the larger bound; the latest step always.
    TUndoHistory history(0);
    history.Bind(dir / "b.raw");
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    for (const char* wav : {"long.wav", "short.wav", "long.wav"}) {
        history.Record({TUndoStepKind::ReplaceSound}, [&](IBeforeImageKeeper* keeper) {
            ReplaceSamples({.Bank = dir / "b.raw", .Rows = {0}, .Sounds = {dir / wav}, .Keeper = keeper});
        });
        EXPECT_TRUE(history.BytesKept() <= FileSize(dir / "b.raw") + FileSize(dir / "b.sdt") || history.Steps() == 1);
    }
    EXPECT_EQ(history.Steps(), 1u);
    history.Record({TUndoStepKind::ReplaceSound}, [&](IBeforeImageKeeper* keeper) {
        ReplaceSamples({.Bank = dir / "b.raw", .Rows = {2}, .Sounds = {dir / "long.wav"}, .Keeper = keeper});
    });
    EXPECT_GE(history.Steps(), 1u);
    history.Undo();
    EXPECT_NE(SnapshotBank(dir / "b.raw"), before);
}

TEST_F(UndoTest, KeptFilesGoWithTheBankAndThoseOfADeadProcessWithTheNextCommand)
{
    Replace(1, "long.wav");  // keeps both old files
    Add("six.wav");          // keeps their old lengths only
    Replace(0, "six.wav");   // keeps its journal: the old bytes of sample 1 and of its record
    EXPECT_EQ(HistoryFiles().size(), 3u);
    // Another bank loaded: this one's history is gone.
    WriteBank(dir / "c.raw", {Pattern(4, 1)});
    rig->Dialogs.Answers = {dir / "c.raw"};
    rig->Editor.Load();
    EXPECT_TRUE(HistoryFiles().empty());

    // A process that dies with a history: its files are removed by the next
    // command on the bank, and never used.
    const pid_t child = ::fork();
    if (child == 0) {
        rig->Dialogs.Answers = {dir / "b.raw"};
        rig->Editor.Load();
        Replace(1, "same.wav");
        ::_exit(HistoryFiles().size() == 2 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(HistoryFiles().size(), 2u);
    // A live process's history stays.
    rig->Dialogs.Answers = {dir / "b.raw"};
    rig->Editor.Load();
    Replace(0, "six.wav");
    RecoverBank(dir / "b.raw");
    EXPECT_EQ(HistoryFiles().size(), 1u);
    EXPECT_TRUE(rig->Editor.History().CanUndo());
    rig->Editor.Undo();
}

// Another program changes the index alone (a loop end set in place) while
// the data file stays as this window's step left it: Undo and Redo are
// refused all the same, and the other program's change stays.
TEST_F(UndoTest, AChangeToTheIndexAloneByAnotherProgramIsNotRolledBack)
{
    const struct {
        const char* Name;
        std::function<void(UndoTest&)> Change;
        bool Redo;
    } cases[] = {
        {"undo, in place", [](UndoTest& t) { t.Replace(1, "same.wav"); }, false},
        {"undo, rewritten", [](UndoTest& t) { t.Replace(1, "long.wav"); }, false},
        {"redo, rewritten",
         [](UndoTest& t) {
             t.Replace(1, "long.wav");
             t.rig->Editor.Undo();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        rig.reset();
        SetUp();
        c.Change(*this);
        const TBytes data = ReadBytes(dir / "b.raw");
        const TRunResult set = RunProcess(SOUNDBANK_EXECUTABLE, {"set", dir / "b.raw", "2", "--loop-end", "3"});
        ASSERT_EQ(set.ExitStatus, 0) << set.Err;
        ASSERT_EQ(ReadBytes(dir / "b.raw"), data);
        const TBankSnapshot changed = SnapshotBank(dir / "b.raw");
        try {
            c.Redo ? rig->Editor.Redo() : rig->Editor.Undo();
            ADD_FAILURE() << "taken";
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The bank " + dir / "b.raw" +
                          " was changed by another program; its changes made here can no longer be undone");
        }
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), changed);
        EXPECT_EQ(rig->Table.Records().at(1).LoopEnd, 3);
        EXPECT_FALSE(rig->Editor.History().CanUndo());
        EXPECT_FALSE(rig->Editor.History().CanRedo());
        EXPECT_TRUE(HistoryFiles().empty());
    }
}

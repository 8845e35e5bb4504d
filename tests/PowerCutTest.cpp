// Power cuts in the middle of each changing command of soundbank. A power cut
// is harsher than a kill: whatever was written but not yet flushed may be
// lost, in any combination the disk allows, renames and removals included.
// Each command runs once on a FUSE filesystem that records every change and
// every flush (RecordingFilesystem.h); the power is then cut, in effect, at
// points of that recording, each state the disk may be left in is built in a
// scratch folder, and `soundbank list` runs there, recovering first. The bank
// must then be byte for byte the old one or the new one, and no hidden file
// of the change may be left.
//
// The model of what a disk keeps (PowerCutStates.h): POSIX's, read strictly,
// rather than ext4's data=ordered mode, which this program most often runs
// on. A program safe under it relies on nothing but its own flushes, which
// is all it can rely on across the filesystems it is used on (ext4, XFS,
// btrfs, exFAT and FAT without a journal for names, network mounts):
//   - Names. Creating, renaming (exchanging too), linking and removing a name
//     each reach the disk whole or not at all, as the folder entries it
//     writes (a rename kept after an earlier one on the same names was lost
//     still writes just its own). Those made since the folder's last fsync
//     are kept in any combination, in no order: ext4, XFS and btrfs keep a
//     prefix of them, through one journal in order, and every prefix is
//     among the states checked, but a folder without such a journal (exFAT,
//     FAT) writes its blocks back in any order. An fsync of the folder keeps
//     every name change made before it; an fsync of a file keeps none
//     (POSIX does not promise it).
//     A rename torn in two (both names kept, or neither) is not modelled: no
//     protocol without a second link can survive losing both names.
//   - Bytes. A file's bytes are kept as of its last fsync (or fdatasync).
//     Each later write is torn at 4 KiB page boundaries, and each page of it,
//     and each truncation, is kept or lost on its own, in any combination,
//     the kept ones applied in order: so a size may be kept without the
//     bytes under it (zeros), a page of an overwrite may be kept without its
//     neighbour, and a new file whose name is kept may be empty. Unlike ext4
//     (whose ordered mode writes appended data before the size that shows
//     it, and flushes a file renamed over another), nothing of that is
//     assumed.
//   - A file without a name after the cut is gone; hard links share bytes.
//   - Modes and times are not modelled; only bytes and names are compared.
// Cut points: just before and just after every flush, after the last step,
// and a repeatable random sample of points between. States: every combination
// where they are few, else a bounded repeatable random sample that always
// includes "nothing unflushed kept" and "everything kept" (TCutLimits); states that look alike
// on the disk are recovered once per command.
//
// What each cut must leave:
//   - Old or new. A cut while a command runs leaves the bank as it was or as
//     the command leaves it, never a mix.
//   - New, once reported done. From just after the command's last flush
//     (DoneFrom) on, and so after it exited 0, only the new bank will do: a
//     change reported done must not be taken back by a cut.
//   - Recovery cut too. A state that leaves a journal is recovered once more
//     on the recording filesystem (`soundbank list` again), that recovery is
//     cut at its own flushes and points between, and each state it may leave
//     is recovered again: old or new every time, and from the recovery's own
//     last flush on, the bank that recovery left.
//   - A run of several commands (the window's editor: a Move, then its Undo)
//     is cut through all of them, each cut judged by the command it falls in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "ChildProcess.h"
#include "FakePorts.h"
#include "PowerCutStates.h"
#include "RecordingFilesystem.h"
#include "TestFiles.h"
#include "bank/Fnv1a.h"
#include "bank/HiddenNames.h"
#include "bank/IndexRecord.h"
#include "support/Noise.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 22050;
const std::string kJournal = HiddenStem("b.raw") + ".commit";

TBytes Noise(std::size_t size, uint64_t start)
{
    TBytes bytes(size);
    TNoise(start).Fill(bytes.data(), bytes.size());
    return bytes;
}

// The sound files the commands take, in a folder of their own beside the recorded one.
struct TInputs {
    TTempDir Folder;
    TInputs()
    {
        fs::create_directory(Folder / "all");
        fs::create_directory(Folder / "same");
        WriteBytes(Folder / "longer.wav", CanonicalWav(Noise(7000, 20), kRate));
        WriteBytes(Folder / "sameLength.wav", CanonicalWav(Noise(9000, 21), kRate));
        WriteBytes(Folder / "shorter.wav", CanonicalWav(Noise(1000, 22), kRate));
        WriteBytes(Folder / "all/Sound 1.wav", CanonicalWav(Noise(7000, 23), kRate));
        WriteBytes(Folder / "all/Sound 3.wav", CanonicalWav(Noise(3000, 24), kRate));
        WriteBytes(Folder / "same/Sound 2.wav", CanonicalWav(Noise(9000, 25), kRate));
        // The large bank's second sample's length, at a rate of its own.
        WriteBytes(Folder / "middleOtherRate.wav", CanonicalWav(Noise(20000, 26), 32000));
    }
};

enum class EStartBank {
    Three,  // three samples, 20 kB
    None,  // the folder starts empty
    // Over 128 KiB: 100 kB, two middle samples of 20 kB at rates of their own,
    // 100 kB. Swapping or rewriting the middle ones leaves the data file's
    // length and its first and last 64 KiB as they were.
    Large,
};

void WriteBankAtRates(const std::string& dataPath, const std::vector<std::pair<TBytes, int32_t>>& samples)
{
    std::vector<TBytes> audio;
    for (const auto& [bytes, rate] : samples)
        audio.push_back(bytes);
    std::vector<TIndexRecord> records = WriteBank(dataPath, audio);
    TBytes index(records.size() * kIndexRecordSize);
    for (std::size_t k = 0; k < records.size(); ++k) {
        records[k].SampleRate = samples[k].second;
        EncodeIndexRecord(records[k], index.data() + k * kIndexRecordSize);
    }
    WriteBytes(dataPath.substr(0, dataPath.size() - 4) + ".sdt", index);
}

void WriteStartBank(const std::string& folder, EStartBank bank)
{
    if (bank == EStartBank::Three)
        WriteBank(folder + "/b.raw", {Noise(6000, 1), Noise(9000, 2), Noise(5000, 3)}, kRate);
    if (bank == EStartBank::Large)
        WriteBankAtRates(
            folder + "/b.raw",
            {{Noise(100000, 4), 44100}, {Noise(20000, 5), 11025}, {Noise(20000, 6), 22050}, {Noise(100000, 7), kRate}});
}

// One command of the window's editor, run in this process on the loaded bank.
using TEditorStep = void (*)(TEditor&);

void MoveTheThirdToSecond(TEditor& editor)
{
    editor.MoveRow(2, 1);
}

void UndoTheLastStep(TEditor& editor)
{
    editor.Undo();
}

struct TPowerCutCase {
    const char* Name;
    // soundbank's arguments; "BANK" stands for the bank's data file, "IN/x" for input x.
    std::vector<std::string> Arguments;
    bool RenameExchange = true;  // false: as on exFAT, the old file is renamed aside
    EStartBank Bank = EStartBank::Three;
    // Another process reads the data file meanwhile (a shared flock on it, as
    // Play holds), so a change in place writes a copy instead.
    bool ReaderHoldsData = false;
    // Instead of soundbank: the editor loads the bank, then runs these, each one command.
    std::vector<TEditorStep> InEditor = {};
};

void PrintTo(const TPowerCutCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::optional<TBankSnapshot> BankIn(const std::string& folder)
{
    if (!fs::exists(folder + "/b.raw") && !fs::exists(folder + "/b.sdt"))
        return std::nullopt;
    return SnapshotBank(folder + "/b.raw");
}

// The banks a run goes through: as it starts, then after each command.
struct TKnownBanks {
    std::vector<std::optional<TBankSnapshot>> Banks;

    // The first of them that `bank` is; -1 for none.
    int IndexOf(const std::optional<TBankSnapshot>& bank) const
    {
        const auto found = std::find(Banks.begin(), Banks.end(), bank);
        return found == Banks.end() ? -1 : static_cast<int>(found - Banks.begin());
    }
    int Canonical(std::size_t k) const { return IndexOf(Banks[k]); }
};

// A recorded run of one command or several.
struct TRecordedRun {
    TFsRecording Recording;
    std::vector<std::size_t> Ends;  // each command's: how many operations were done when it returned
    TKnownBanks Banks;  // Banks[k] before command k, Banks[k + 1] after it
};

// What a state after a cut must recover to (as indices into TKnownBanks).
struct TExpected {
    int Before = 0;
    int After = 1;
    int Required = -1;  // the one bank to find, from a command's report of success on; -1 before

    std::string Key() const
    {
        return std::to_string(Before) + "," + std::to_string(After) + "," + std::to_string(Required);
    }
};

// The command a cut falls in: the first that had not returned before it.
TExpected ExpectedAt(const TRecordedRun& run, std::size_t cut)
{
    std::size_t begin = 0;
    std::size_t k = 0;
    while (k + 1 < run.Ends.size() && cut > run.Ends[k])
        begin = run.Ends[k++];
    const bool done = cut >= DoneFrom(run.Recording, begin, run.Ends[k]);
    const int after = run.Banks.Canonical(k + 1);
    return {run.Banks.Canonical(k), after, done ? after : -1};
}

// What `soundbank list` made of a state.
struct TRecovered {
    int Bank = -1;  // in TKnownBanks
    bool Exists = false;
    int ListStatus = 0;
    std::string ListSaid;
    std::string Left;  // hidden files left
};

// Empty when the recovered state is what is expected, else what is wrong.
std::string Wrong(const TRecovered& recovered, const TExpected& expected)
{
    std::string wrong;
    if (recovered.Bank != expected.Before && recovered.Bank != expected.After)
        wrong += "the bank is neither the old nor the new one; ";
    else if (expected.Required >= 0 && recovered.Bank != expected.Required)
        wrong += "the bank went back on a change already reported done; ";
    if (recovered.Exists && recovered.ListStatus != 0)
        wrong += "soundbank list failed; ";
    wrong += recovered.Left;
    if (!wrong.empty())
        wrong += "soundbank list said: " + recovered.ListSaid;
    return wrong;
}

bool NamesOfFileChange(const TFsRecording& recording, const std::string& name)
{
    return std::any_of(recording.Operations.begin(), recording.Operations.end(), [&](const TFsOperation& op) {
        return (op.Kind == TFsOperation::TKind::Rename || op.Kind == TFsOperation::TKind::Exchange) &&
            (op.Name == name || op.To == name);
    });
}

struct TTally {
    std::size_t Commands = 0;
    std::size_t Operations = 0;
    std::size_t Flushes = 0;
    std::size_t Cuts = 0;
    std::size_t States = 0;
    std::size_t RecoveriesCut = 0;
    std::size_t RecoveryCuts = 0;
    std::size_t EndedOld = 0;
    std::size_t EndedNew = 0;
    std::size_t Failed = 0;

    TTally& operator+=(const TTally& other)
    {
        Commands += other.Commands;
        Operations += other.Operations;
        Flushes += other.Flushes;
        Cuts += other.Cuts;
        States += other.States;
        RecoveriesCut += other.RecoveriesCut;
        RecoveryCuts += other.RecoveryCuts;
        EndedOld += other.EndedOld;
        EndedNew += other.EndedNew;
        Failed += other.Failed;
        return *this;
    }

    std::string Text() const
    {
        return std::to_string(Operations) + " recorded operations (" + std::to_string(Flushes) + " flushes), " +
            std::to_string(Cuts) + " cut points, " + std::to_string(RecoveriesCut) + " recoveries cut at " +
            std::to_string(RecoveryCuts) + " points, " + std::to_string(States) +
            " post-cut states recovered; judged: " + std::to_string(EndedOld) + " old bank, " +
            std::to_string(EndedNew) + " new, " + std::to_string(Failed) + " failed";
    }
};

std::string Trace(const TFsRecording& recording, std::size_t cut)
{
    std::string text;
    for (std::size_t k = 0; k < recording.Operations.size(); ++k)
        text += (k == cut ? "  --- power cut ---\n" : "") + std::string("  ") + std::to_string(k + 1) + ". " +
            DescribeOperation(recording.Operations[k]) + "\n";
    return text + (cut == recording.Operations.size() ? "  --- power cut ---\n" : "");
}

std::size_t FlushesIn(const TFsRecording& recording)
{
    return static_cast<std::size_t>(
        std::count_if(recording.Operations.begin(), recording.Operations.end(), [](const TFsOperation& op) {
            return op.Kind == TFsOperation::TKind::SyncFile || op.Kind == TFsOperation::TKind::SyncFolder;
        }));
}

// Where a cut fell, told only when a state it leaves is wrong.
struct TCutStory {
    std::function<std::string()> Where;
    std::function<std::string()> Trace;
};

// A state after the first cut whose recovery is cut in turn.
struct TJournaledState {
    TFolderState State;
    TExpected Expected;
    std::size_t Cut = 0;
};

// At most `most` of them, spread evenly over the cut points they come from.
std::vector<TJournaledState> SpreadOver(std::vector<TJournaledState> states, std::size_t most)
{
    if (states.size() <= most)
        return states;
    std::vector<TJournaledState> chosen;
    for (std::size_t k = 0; k < most; ++k)
        chosen.push_back(std::move(states[k * states.size() / most]));
    return chosen;
}

class PowerCut : public ::testing::TestWithParam<TPowerCutCase> {
protected:
    static void TearDownTestSuite()
    {
        if (total.Commands > 0)
            std::cout << "  power cuts, " << total.Commands << " commands: " << total.Text() << "\n";
    }

    void SetUp() override
    {
        const std::string unavailable = TRecordingFilesystem::Unavailable();
        if (!unavailable.empty())
            GTEST_SKIP() << unavailable;
        const std::string name = GetParam().Name;
        limits.RandomStart = Fnv1a(name.data(), name.size()) % 1000;
#ifdef SOUNDBANK_SANITIZED
        // A sanitized recovery costs several times as much: here the run looks
        // for memory faults on a smaller sample; the plain build checks the whole.
        limits.MostNameChoices = 8;
        limits.MostStatesPerNames = 2;
        limits.MostBetweenCuts = 0;
        mostRecoveriesCut = 2;
#endif
        // Recovery makes few changes: fewer of its states are drawn.
        recoveryLimits = limits;
        recoveryLimits.MostNameChoices = std::min<std::size_t>(limits.MostNameChoices, 16);
        recoveryLimits.MostStatesPerNames = std::min<std::size_t>(limits.MostStatesPerNames, 4);
        recoveryLimits.MostBetweenCuts = std::min<std::size_t>(limits.MostBetweenCuts, 2);
    }

    std::vector<std::string> Arguments(const std::string& bank) const
    {
        std::vector<std::string> arguments;
        for (const std::string& argument : GetParam().Arguments)
            arguments.push_back(argument == "BANK"           ? bank
                                : argument.starts_with("IN/") ? inputs.Folder / argument.substr(3)
                                                              : argument);
        return arguments;
    }

    // soundbank's command, with a reader holding the data file meanwhile where the case says.
    void RunCommand(TRecordingFilesystem& disk)
    {
        const int reader = GetParam().ReaderHoldsData ? ::open((disk / "b.raw").c_str(), O_RDONLY) : -1;
        if (GetParam().ReaderHoldsData) {
            ASSERT_TRUE(reader >= 0 && ::flock(reader, LOCK_SH) == 0) << "cannot read " << disk / "b.raw";
        }
        const TRunResult run = RunProcess(SOUNDBANK_CLI, Arguments(disk / "b.raw"));
        if (reader >= 0)
            ::close(reader);
        ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    }

    // The editor's commands, each noted where it ended and what it left; the
    // last one ends with the editor, whose history then goes.
    void RunInEditor(TRecordingFilesystem& disk, TRecordedRun& run)
    {
        auto rig = std::make_unique<TEditorRig>();
        rig->Editor.LoadBank(disk / "b.raw");
        for (std::size_t k = 0; k < GetParam().InEditor.size(); ++k) {
            GetParam().InEditor[k](rig->Editor);
            if (k + 1 == GetParam().InEditor.size())
                rig.reset();
            run.Ends.push_back(disk.OperationsSoFar());
            run.Banks.Banks.push_back(BankIn(disk.Backing()));
        }
    }

    // Runs the case's commands on a recording filesystem that holds its starting bank.
    void Record(TRecordedRun& run)
    {
        TRecordingFilesystem disk(GetParam().RenameExchange);
        WriteStartBank(disk.Backing(), GetParam().Bank);
        run.Banks.Banks.push_back(BankIn(disk.Backing()));
        if (!disk.Mount())
            GTEST_SKIP() << disk.Failure();
        if (GetParam().InEditor.empty()) {
            RunCommand(disk);
            if (HasFatalFailure())
                return;
            run.Ends.push_back(disk.OperationsSoFar());
            run.Banks.Banks.push_back(BankIn(disk.Backing()));
        } else {
            RunInEditor(disk, run);
        }
        run.Recording = disk.Unmount();
        for (std::size_t k = 1; k < run.Banks.Banks.size(); ++k) {
            ASSERT_TRUE(run.Banks.Banks[k]);
            ASSERT_NE(run.Banks.Banks[k], run.Banks.Banks[k - 1]) << "command " << k << " changed nothing";
        }
        for (const auto& entry : fs::directory_iterator(disk.Backing()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("."))
                << entry.path() << " is left after the command";
    }

    // What `soundbank list` makes of the state in a scratch folder; each state once.
    const TRecovered& Recover(const TFolderState& state, const TKnownBanks& banks)
    {
        const auto [entry, added] = recovered.try_emplace(state.Key());
        if (!added)
            return entry->second;
        ++tally.States;
        TTempDir scratch;
        Materialise(state, scratch.Path());
        const TRunResult listed = RunProcess(SOUNDBANK_CLI, {"list", scratch / "b.raw"});
        const std::optional<TBankSnapshot> bank = BankIn(scratch.Path());
        TRecovered& r = entry->second;
        r.Bank = banks.IndexOf(bank);
        r.Exists = bank.has_value();
        r.ListStatus = listed.ExitStatus;
        r.ListSaid = listed.Err;
        for (const std::string& name : scratch.Names())
            if (name.starts_with("."))
                r.Left += name + " is left; ";
        return r;
    }

    // Judges a state once for each thing expected of it; false when it is
    // wrong, told (for the first few) with where the cut fell and the trace.
    bool Judge(const TFolderState& state, const TExpected& expected, const TKnownBanks& banks, const TCutStory& story)
    {
        if (!judged.insert(state.Key() + '\0' + expected.Key()).second)
            return true;
        const TRecovered& r = Recover(state, banks);
        const std::string wrong = Wrong(r, expected);
        if (wrong.empty()) {
            ++(r.Bank == expected.After ? tally.EndedNew : tally.EndedOld);
            return true;
        }
        if (++tally.Failed <= 3)
            ADD_FAILURE() << story.Where() << ", leaving " << state.Describe() << ": " << wrong << "\n"
                          << story.Trace();
        return false;
    }

    // Recovers the journaled state on a recording filesystem, then cuts that
    // recovery at each of its points and judges what each cut leaves.
    void CutRecovery(const TJournaledState& first, const TRecordedRun& run)
    {
        TRecordingFilesystem disk(GetParam().RenameExchange);
        Materialise(first.State, disk.Backing());
        if (!disk.Mount())
            GTEST_SKIP() << disk.Failure();
        const TRunResult listed = RunProcess(SOUNDBANK_CLI, {"list", disk / "b.raw"});
        const TFsRecording recovery = disk.Unmount();
        const int left = run.Banks.IndexOf(BankIn(disk.Backing()));
        ++tally.RecoveriesCut;
        const auto story = [&](std::size_t cut) {
            return TCutStory{[&, cut] {
                                 return "power cut after " + std::to_string(cut) + " of the " +
                                     std::to_string(recovery.Operations.size()) + " operations of recovering " +
                                     first.State.Describe() + " (soundbank list said: \"" + listed.Err +
                                     "\"), itself left by a cut after " + std::to_string(first.Cut) + " of the " +
                                     std::to_string(run.Recording.Operations.size()) + " operations of the command";
                             },
                             [&, cut] {
                                 return "recovery:\n" + Trace(recovery, cut) + "the command:\n" +
                                     Trace(run.Recording, first.Cut);
                             }};
        };
        if (left != first.Expected.Before && left != first.Expected.After)
            ADD_FAILURE() << "recovering on the recording filesystem left neither the old nor the new bank: "
                          << story(recovery.Operations.size()).Where() << "\n"
                          << story(recovery.Operations.size()).Trace();
        const std::size_t done = DoneFrom(recovery, 0, recovery.Operations.size());
        const std::vector<std::size_t> cuts = CutPoints(recovery, recoveryLimits);
        tally.RecoveryCuts += cuts.size();
        for (const std::size_t cut : cuts) {
            const TExpected expected{first.Expected.Before, first.Expected.After, cut >= done ? left : -1};
            for (const TFolderState& state : StatesAfterCut(recovery, cut, recoveryLimits))
                Judge(state, expected, run.Banks, story(cut));
        }
    }

    TInputs inputs;
    TCutLimits limits;
    TCutLimits recoveryLimits;
    std::size_t mostRecoveriesCut = 24;
    TTally tally;
    std::map<std::string, TRecovered> recovered;
    std::set<std::string> judged;
    static TTally total;
};

TTally PowerCut::total;

}  // namespace

TEST_P(PowerCut, RecoveryLeavesTheOldOrTheNewBank)
{
    TRecordedRun run;
    Record(run);
    if (HasFatalFailure() || IsSkipped())
        return;
    if (GetParam().ReaderHoldsData) {
        ASSERT_TRUE(NamesOfFileChange(run.Recording, "b.raw")) << "the change was written in place under a reader";
    }

    const TFsRecording& recording = run.Recording;
    tally.Commands = run.Ends.size();
    tally.Operations = recording.Operations.size();
    tally.Flushes = FlushesIn(recording);
    std::vector<TJournaledState> journaled;
    std::set<std::string> cutAgain;
    const std::vector<std::size_t> cuts = CutPoints(recording, limits);
    tally.Cuts = cuts.size();
    for (const std::size_t cut : cuts) {
        const TExpected expected = ExpectedAt(run, cut);
        const TCutStory story{[&] {
                                  return "power cut after " + std::to_string(cut) + " of " +
                                      std::to_string(recording.Operations.size()) + " operations" +
                                      (expected.Required >= 0 ? ", the command had reported success" : "");
                              },
                              [&] { return Trace(recording, cut); }};
        // Recovery is cut in turn after each state that keeps the journal and
        // is right (one that fails needs no second cut to show it).
        for (const TFolderState& state : StatesAfterCut(recording, cut, limits))
            if (Judge(state, expected, run.Banks, story) && state.Names.count(kJournal) &&
                cutAgain.insert(state.Key()).second)
                journaled.push_back({state, expected, cut});
    }
    for (const TJournaledState& first : SpreadOver(std::move(journaled), mostRecoveriesCut))
        CutRecovery(first, run);
    std::cout << "  " << GetParam().Name << " (random start " << limits.RandomStart << "): " << tally.Text() << "\n";
    EXPECT_EQ(tally.Failed, 0u);
    EXPECT_GT(tally.EndedOld, 0u);
    EXPECT_GT(tally.EndedNew, 0u);
    total += tally;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PowerCut,
    ::testing::Values(
        TPowerCutCase{"new", {"new", "BANK", "IN/longer.wav"}},
        TPowerCutCase{"newInEmptyFolder", {"new", "BANK", "IN/longer.wav"}, true, EStartBank::None},
        TPowerCutCase{"add", {"add", "BANK", "IN/longer.wav"}},
        TPowerCutCase{"replaceRewrite", {"replace", "BANK", "2", "IN/longer.wav"}},
        TPowerCutCase{"replaceInPlace", {"replace", "BANK", "2", "IN/sameLength.wav"}},
        TPowerCutCase{"replaceLastLonger", {"replace", "BANK", "3", "IN/longer.wav"}},
        TPowerCutCase{"replaceLastShorter", {"replace", "BANK", "3", "IN/shorter.wav"}},
        TPowerCutCase{"replaceAllRewrite", {"replace-all", "BANK", "IN/all"}},
        TPowerCutCase{"replaceAllInPlace", {"replace-all", "BANK", "IN/same"}},
        TPowerCutCase{"insert", {"insert", "BANK", "2", "IN/longer.wav"}},
        TPowerCutCase{"delete", {"delete", "BANK", "1", "2"}}, TPowerCutCase{"deleteTheLast", {"delete", "BANK", "3"}},
        TPowerCutCase{"move", {"move", "BANK", "3", "1"}},
        TPowerCutCase{"set", {"set", "BANK", "2", "--loop-start", "5", "--loop-end", "9"}},
        // Without renameat2's exchange (exFAT, FAT, many network mounts): the old file is renamed aside.
        TPowerCutCase{"newNoExchange", {"new", "BANK", "IN/longer.wav"}, false},
        TPowerCutCase{"replaceRewriteNoExchange", {"replace", "BANK", "2", "IN/longer.wav"}, false},
        TPowerCutCase{"replaceAllRewriteNoExchange", {"replace-all", "BANK", "IN/all"}, false},
        TPowerCutCase{"insertNoExchange", {"insert", "BANK", "2", "IN/longer.wav"}, false},
        TPowerCutCase{"deleteNoExchange", {"delete", "BANK", "1", "2"}, false},
        TPowerCutCase{"moveNoExchange", {"move", "BANK", "3", "1"}, false},
        // Over 128 KiB, the data file keeping its length and both 64 KiB ends: only its middle tells old from new.
        TPowerCutCase{"largeMoveKeepingBothEnds", {"move", "BANK", "3", "2"}, true, EStartBank::Large},
        TPowerCutCase{"largeMoveKeepingBothEndsNoExchange", {"move", "BANK", "3", "2"}, false, EStartBank::Large},
        TPowerCutCase{"largeReplaceCopiedForAReader",
                      {"replace", "BANK", "2", "IN/middleOtherRate.wav"},
                      true,
                      EStartBank::Large,
                      true},
        TPowerCutCase{"largeMoveThenUndoInTheEditor",
                      {},
                      true,
                      EStartBank::Large,
                      false,
                      {MoveTheThirdToSecond, UndoTheLastStep}}),
    [](const auto& test) { return std::string(test.param.Name); });

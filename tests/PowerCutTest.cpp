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
// and a seeded sample of points between. States: every combination where
// they are few, else a bounded seeded sample that always includes "nothing
// unflushed kept" and "everything kept" (TCutLimits); states that look alike
// on the disk are checked once per command.
//
// Recovery's own steps are made on the scratch folder's real disk: a second
// power cut during recovery is not simulated here.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <set>

#include "ChildProcess.h"
#include "PowerCutStates.h"
#include "RecordingFilesystem.h"
#include "TestFiles.h"
#include "bank/Fnv1a.h"
#include "support/Noise.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 22050;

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
    }
};

struct TPowerCutCase {
    const char* Name;
    // soundbank's arguments; "BANK" stands for the bank's data file, "IN/x" for input x.
    std::vector<std::string> Arguments;
    bool RenameExchange = true;  // false: as on exFAT, the old file is renamed aside
    bool OldBank = true;         // false: the folder starts empty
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

struct TTally {
    std::size_t Commands = 0;
    std::size_t Operations = 0;
    std::size_t Flushes = 0;
    std::size_t Cuts = 0;
    std::size_t States = 0;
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
        EndedOld += other.EndedOld;
        EndedNew += other.EndedNew;
        Failed += other.Failed;
        return *this;
    }

    std::string Text() const
    {
        return std::to_string(Operations) + " recorded operations (" + std::to_string(Flushes) + " flushes), " +
               std::to_string(Cuts) + " cut points, " + std::to_string(States) + " post-cut states checked: " +
               std::to_string(EndedOld) + " recovered to the old bank, " + std::to_string(EndedNew) +
               " to the new, " + std::to_string(Failed) + " failed";
    }
};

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

    // Recovers the state through `soundbank list`; empty when the bank is
    // then the old or the new one and nothing hidden is left, else what is wrong.
    std::string Check(const TFolderState& state, const std::optional<TBankSnapshot>& oldBank,
                      const TBankSnapshot& newBank, bool& endedNew)
    {
        TTempDir scratch;
        Materialise(state, scratch.Path());
        const TRunResult listed = RunProcess(SOUNDBANK_CLI, {"list", scratch / "b.raw"});
        const std::optional<TBankSnapshot> recovered = BankIn(scratch.Path());
        std::string wrong;
        endedNew = recovered == newBank;
        if (!endedNew && recovered != oldBank)
            wrong += "the bank is neither the old nor the new one; ";
        if (recovered && listed.ExitStatus != 0)
            wrong += "soundbank list failed; ";
        for (const std::string& name : scratch.Names())
            if (name.starts_with("."))
                wrong += name + " is left; ";
        if (!wrong.empty())
            wrong += "soundbank list said: " + listed.Err;
        return wrong;
    }

    static TTally total;
    TInputs inputs;
};

TTally PowerCut::total;

std::string Trace(const TFsRecording& recording, std::size_t cut)
{
    std::string text;
    for (std::size_t k = 0; k < recording.Operations.size(); ++k)
        text += (k == cut ? "  --- power cut ---\n" : "") + std::string("  ") + std::to_string(k + 1) + ". " +
                DescribeOperation(recording.Operations[k]) + "\n";
    return text + (cut == recording.Operations.size() ? "  --- power cut ---\n" : "");
}

}  // namespace

TEST_P(PowerCut, RecoveryLeavesTheOldOrTheNewBank)
{
    TRecordingFilesystem disk(GetParam().RenameExchange);
    if (GetParam().OldBank)
        WriteBank(disk.Backing() + "/b.raw", {Noise(6000, 1), Noise(9000, 2), Noise(5000, 3)}, kRate);
    const std::optional<TBankSnapshot> oldBank = BankIn(disk.Backing());
    if (!disk.Mount())
        GTEST_SKIP() << disk.Failure();
    const TRunResult run = RunProcess(SOUNDBANK_CLI, Arguments(disk / "b.raw"));
    const TFsRecording recording = disk.Unmount();
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;

    const std::optional<TBankSnapshot> newBank = BankIn(disk.Backing());
    ASSERT_TRUE(newBank);
    ASSERT_NE(newBank, oldBank);
    for (const auto& entry : fs::directory_iterator(disk.Backing()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path() << " is left after the command";

    TTally tally;
    tally.Commands = 1;
    tally.Operations = recording.Operations.size();
    for (const TFsOperation& op : recording.Operations)
        tally.Flushes += op.Kind == TFsOperation::TKind::SyncFile || op.Kind == TFsOperation::TKind::SyncFolder;
    const std::string name = GetParam().Name;
    TCutLimits limits{.Seed = Fnv1a(name.data(), name.size()) % 1000};
#ifdef SOUNDBANK_SANITIZED
    // A sanitized recovery costs several times as much: here the run looks
    // for memory faults on a smaller sample; the plain build checks the whole.
    limits.MostNameChoices = 8;
    limits.MostStatesPerNames = 2;
    limits.MostBetweenCuts = 0;
#endif
    std::set<std::string> checked;
    const std::vector<std::size_t> cuts = CutPoints(recording, limits);
    tally.Cuts = cuts.size();
    for (const std::size_t cut : cuts) {
        for (const TFolderState& state : StatesAfterCut(recording, cut, limits)) {
            if (!checked.insert(state.Key()).second)
                continue;
            ++tally.States;
            bool endedNew = false;
            const std::string wrong = Check(state, oldBank, *newBank, endedNew);
            if (wrong.empty()) {
                ++(endedNew ? tally.EndedNew : tally.EndedOld);
                continue;
            }
            if (++tally.Failed <= 3)
                ADD_FAILURE() << "power cut after " << cut << " of " << recording.Operations.size()
                              << " operations, leaving " << state.Describe() << ": " << wrong << "\n"
                              << Trace(recording, cut);
        }
    }
    std::cout << "  " << GetParam().Name << " (seed " << limits.Seed << "): " << tally.Text() << "\n";
    EXPECT_EQ(tally.Failed, 0u);
    EXPECT_GT(tally.EndedOld, 0u);
    EXPECT_GT(tally.EndedNew, 0u);
    total += tally;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PowerCut,
    ::testing::Values(
        TPowerCutCase{"new", {"new", "BANK", "IN/longer.wav"}},
        TPowerCutCase{"newInEmptyFolder", {"new", "BANK", "IN/longer.wav"}, true, false},
        TPowerCutCase{"add", {"add", "BANK", "IN/longer.wav"}},
        TPowerCutCase{"replaceRewrite", {"replace", "BANK", "2", "IN/longer.wav"}},
        TPowerCutCase{"replaceInPlace", {"replace", "BANK", "2", "IN/sameLength.wav"}},
        TPowerCutCase{"replaceLastLonger", {"replace", "BANK", "3", "IN/longer.wav"}},
        TPowerCutCase{"replaceLastShorter", {"replace", "BANK", "3", "IN/shorter.wav"}},
        TPowerCutCase{"replaceAllRewrite", {"replace-all", "BANK", "IN/all"}},
        TPowerCutCase{"replaceAllInPlace", {"replace-all", "BANK", "IN/same"}},
        TPowerCutCase{"insert", {"insert", "BANK", "2", "IN/longer.wav"}},
        TPowerCutCase{"delete", {"delete", "BANK", "1", "2"}},
        TPowerCutCase{"deleteTheLast", {"delete", "BANK", "3"}},
        TPowerCutCase{"move", {"move", "BANK", "3", "1"}},
        TPowerCutCase{"set", {"set", "BANK", "2", "--loop-start", "5", "--loop-end", "9"}},
        // Without renameat2's exchange (exFAT, FAT, many network mounts): the old file is renamed aside.
        TPowerCutCase{"newNoExchange", {"new", "BANK", "IN/longer.wav"}, false},
        TPowerCutCase{"replaceRewriteNoExchange", {"replace", "BANK", "2", "IN/longer.wav"}, false},
        TPowerCutCase{"replaceAllRewriteNoExchange", {"replace-all", "BANK", "IN/all"}, false},
        TPowerCutCase{"insertNoExchange", {"insert", "BANK", "2", "IN/longer.wav"}, false},
        TPowerCutCase{"deleteNoExchange", {"delete", "BANK", "1", "2"}, false},
        TPowerCutCase{"moveNoExchange", {"move", "BANK", "3", "1"}, false}),
    [](const auto& test) { return std::string(test.param.Name); });

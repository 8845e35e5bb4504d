// Faults that really happen, not through the test seam: a small tmpfs that
// runs out of space or of inodes at every point of a command, and one that
// is mounted read-only. The bank, any file Extract would replace and the
// folder must come out of a failure exactly as they went in, down to the
// filesystem's free space (a temporary file that is gone but still open
// would keep its blocks).
//
// Needs the right to mount a tmpfs; without it every case is skipped.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "FakePorts.h"
#include "LargeBank.h"
#include "ScratchFilesystem.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/WaveHeader.h"
#include "operations/AppendWave.h"
#include "operations/CheckBank.h"
#include "operations/ExtractToWave.h"
#include "operations/MoveSample.h"
#include "operations/NewBank.h"
#include "operations/ReplaceWave.h"
#include "support/FaultInjection.h"
#include "support/ReadIndex.h"
#include "support/SampleAt.h"

namespace {

constexpr int32_t kRate = 22050;

bool IsNoSpaceText(const std::string& message)
{
    return message == "I/O error 112: the disk is full." || message == "Disk full.";
}

// The same audio as 16-bit stereo with equal channels, so that importing it
// converts (and writes block by block) but gives `audio` back.
TBytes StereoWavOf(const TBytes& audio, int32_t rate)
{
    TWaveHeader header = BuildWaveHeader(static_cast<int32_t>(audio.size() * 2), rate);
    header.Channels = 2;
    header.BlockAlign = 4;
    header.ByteRate = 4 * rate;
    const TWaveHeaderBytes bytes = EncodeWaveHeader(header);
    TBytes wav(bytes.begin(), bytes.end());
    for (std::size_t i = 0; i + 1 < audio.size(); i += 2)
        wav.insert(wav.end(), {audio[i], audio[i + 1], audio[i], audio[i + 1]});
    return wav;
}

std::string RunAndCatch(const std::function<void()>& run)
{
    try {
        run();
    } catch (...) {
        return CurrentFailureMessage();
    }
    return {};
}

// A bank on the scratch filesystem with a file that Extract would replace
// beside it; the WAVs to import live outside, on the ordinary disk.
struct TDiskBank {
    const TScratchFilesystem& Disk;
    std::vector<TBytes> Samples;
    TBytes Audio;  // what Add, New and Replace bring in
    TTempDir Outside;
    std::vector<TIndexRecord> Records;
    // When not empty, the bank's samples instead, each at its own rate.
    std::vector<TLargeBankSample> SamplesWithRates;

    TDiskBank(const TScratchFilesystem& disk, std::vector<TBytes> samples, TBytes audio, int32_t audioRate = kRate)
        : Disk(disk),
          Samples(std::move(samples)),
          Audio(std::move(audio))
    {
        WriteBytes(Outside / "in.wav", CanonicalWav(Audio, audioRate));
        WriteBytes(Outside / "stereo.wav", StereoWavOf(Audio, audioRate));
        // The same audio as FLAC, which is decoded beside the bank first.
        const std::string flac = "sox '" + Outside / "in.wav" + "' '" + Outside / "in.flac" + "'";
        EXPECT_EQ(std::system(flac.c_str()), 0);
    }

    std::string Bank() const { return Disk / "b.raw"; }
    std::string Target() const { return Disk / "out.wav"; }

    void Rewrite()
    {
        Disk.RemoveAllFiles();
        if (SamplesWithRates.empty()) {
            Records = WriteBank(Bank(), Samples, kRate);
        } else {
            WriteBankOf(Bank(), SamplesWithRates);
            Records = ReadIndex(IndexPathOf(Bank()));
        }
        WriteBytes(Target(), {'o', 'l', 'd'});
    }

    struct TState {
        TBankSnapshot Bank;
        TBytes Target;
        std::vector<std::string> Names;
        int64_t FreeBlocks;
        int64_t FreeInodes;
        bool operator==(const TState&) const = default;
    };

    TState State() const
    {
        return {SnapshotBank(Bank()), ReadBytes(Target()), Disk.Names(), Disk.FreeBlocks(), Disk.FreeInodes()};
    }
};

// The sample that Extract writes out and Replace replaces.
constexpr int kRow = 1;

struct TRealCommand {
    const char* Name;
    std::function<void(const TDiskBank&)> Run;
    // Checks the result when the command succeeded.
    std::function<void(const TDiskBank&)> ExpectDone;
};

TBytes SampleBytes(const std::string& dataPath, const TIndexRecord& record)
{
    const TBytes data = ReadBytes(dataPath);
    return TBytes(data.begin() + record.Offset, data.begin() + record.Offset + record.Size);
}

void ExpectConsistentBankWith(const TDiskBank& w, std::size_t samples, std::size_t row)
{
    EXPECT_TRUE(CheckBank(w.Bank()).empty());
    const std::vector<TIndexRecord> records = ReadIndex(IndexPathOf(w.Bank()));
    ASSERT_EQ(records.size(), samples);
    EXPECT_EQ(SampleBytes(w.Bank(), records[row]), w.Audio);
}

const TRealCommand kCommands[] = {
    {"Add", [](const TDiskBank& w) { AppendWave({.Bank = w.Bank(), .Sounds = {w.Outside / "in.wav"}}); },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size() + 1, w.Samples.size()); }},
    {"Add converted", [](const TDiskBank& w) { AppendWave({.Bank = w.Bank(), .Sounds = {w.Outside / "stereo.wav"}}); },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size() + 1, w.Samples.size()); }},
    {"New", [](const TDiskBank& w) { NewBank({.Bank = w.Bank(), .Sounds = {w.Outside / "in.wav"}}); },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, 1, 0); }},
    {"Replace",
     [](const TDiskBank& w) {
         ReplaceSamples({.Bank = w.Bank(), .Rows = {kRow}, .Sounds = {w.Outside / "in.wav"}, .Expected = &w.Records});
     },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size(), kRow); }},
    {"Replace converted",
     [](const TDiskBank& w) {
         ReplaceSamples(
             {.Bank = w.Bank(), .Rows = {kRow}, .Sounds = {w.Outside / "stereo.wav"}, .Expected = &w.Records});
     },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size(), kRow); }},
    {"Extract",
     [](const TDiskBank& w) {
         const TIndexRecord& r = w.Records[kRow];
         TOpenSample sample = OpenSampleAt(w.Bank(), r);
         ExtractToWave(sample, w.Target());
     },
     [](const TDiskBank& w) { EXPECT_EQ(ReadBytes(w.Target()), CanonicalWav(w.Samples[kRow], kRate)); }},
    {"Add from FLAC", [](const TDiskBank& w) { AppendWave({.Bank = w.Bank(), .Sounds = {w.Outside / "in.flac"}}); },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size() + 1, w.Samples.size()); }},
    {"Replace from FLAC",
     [](const TDiskBank& w) {
         ReplaceSamples({.Bank = w.Bank(), .Rows = {kRow}, .Sounds = {w.Outside / "in.flac"}, .Expected = &w.Records});
     },
     [](const TDiskBank& w) { ExpectConsistentBankWith(w, w.Samples.size(), kRow); }},
    {"New converted to 11025 Hz",
     [](const TDiskBank& w) { NewBank({.Bank = w.Bank(), .Sounds = {w.Outside / "in.wav"}, .Rate = 11025}); },
     [](const TDiskBank& w) {
         EXPECT_TRUE(CheckBank(w.Bank()).empty());
         const std::vector<TIndexRecord> records = ReadIndex(IndexPathOf(w.Bank()));
         ASSERT_EQ(records.size(), 1u);
         EXPECT_EQ(records[0].SampleRate, 11025);
         EXPECT_NEAR(records[0].Size, int32_t(w.Audio.size() / 2), 2);
     }},
    {"Extract to FLAC",
     [](const TDiskBank& w) {
         const TIndexRecord& r = w.Records[kRow];
         TOpenSample sample = OpenSampleAt(w.Bank(), r);
         ExtractToWave(sample, w.Disk / "out.flac");
     },
     [](const TDiskBank& w) { EXPECT_EQ(ReadBytes(w.Disk / "out.flac").at(0), 'f'); }},
};

class RealDiskFull : public ::testing::Test {
protected:
    void SetUp() override
    {
        disk = std::make_unique<TScratchFilesystem>("size=1m,nr_inodes=64");
        if (!disk->Mounted())
            GTEST_SKIP() << disk->Failure();
    }

    void TearDown() override { FaultInjection::Reset(); }

public:
    // Fills the disk until only `blocks` blocks are free, with one file.
    void LeaveFreeBlocks(int64_t blocks) const
    {
        const int64_t fill = (disk->FreeBlocks() - blocks) * disk->BlockSize();
        ASSERT_GE(fill, 0);
        const int fd = ::open((*disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const int result = fill > 0 ? ::posix_fallocate(fd, 0, fill) : 0;
        ::close(fd);
        ASSERT_EQ(result, 0);
        ASSERT_EQ(disk->FreeBlocks(), blocks);
    }

    // Uses up inodes with empty files until only `inodes` are free.
    void LeaveFreeInodes(int64_t inodes) const
    {
        for (int k = 0; disk->FreeInodes() > inodes; ++k)
            WriteBytes(*disk / ("filler-" + std::to_string(k)), {});
        ASSERT_EQ(disk->FreeInodes(), inodes);
    }

    // Runs the command with 0, 1, 2 ... units of one resource left until it
    // fits. Every run that does not fit must fail with the no-space text and
    // change nothing. Returns the file steps at which the runs failed.
    std::set<int64_t> SweepUntilItFits(const TRealCommand& command, TDiskBank& world,
                                       void (RealDiskFull::*leaveFree)(int64_t) const, const char* unit)
    {
        std::set<int64_t> failingSteps;
        for (int64_t free = 0;; ++free) {
            world.Rewrite();
            (this->*leaveFree)(free);
            if (HasFatalFailure())
                return failingSteps;
            const TDiskBank::TState before = world.State();
            FaultInjection::Reset();
            const std::string error = RunAndCatch([&] { command.Run(world); });
            const int64_t step = FaultInjection::StepsTaken();
            const std::string where = std::string(command.Name) + " with " + std::to_string(free) + " free " + unit;
            if (error.empty()) {
                command.ExpectDone(world);
                std::cout << "  " << command.Name << ": fits with " << free << " free " << unit
                          << "; with fewer, failed at " << failingSteps.size() << " different file steps\n";
                return failingSteps;
            }
            failingSteps.insert(step);
            EXPECT_TRUE(IsNoSpaceText(error)) << where << ": " << error;
            EXPECT_TRUE(world.State() == before) << where << ", failing at step " << step;
            if (free > 300) {
                ADD_FAILURE() << command.Name << " never fits";
                return failingSteps;
            }
        }
    }

protected:
    std::unique_ptr<TScratchFilesystem> disk;
};

// A bank whose index (204 records, 4080 bytes) ends 16 bytes short of a
// block's end, so that Add can run out of space on the index alone.
std::vector<TBytes> SmallSamplesAndOneLarge()
{
    std::vector<TBytes> samples(204, Pattern(100, 5));
    samples[kRow] = Pattern(12000, 77);
    return samples;
}

}  // namespace

TEST_F(RealDiskFull, EveryCommandFailsCleanlyWhenTheBankNearlyFillsTheDisk)
{
    // 900 KiB of bank on a 1 MiB disk; nothing new fits.
    TDiskBank world(*disk, {Pattern(300 << 10, 1), Pattern(400 << 10, 2), Pattern(200 << 10, 3)},
                    Pattern(200 << 10, 9));
    for (const TRealCommand& command : kCommands) {
        world.Rewrite();
        const TDiskBank::TState before = world.State();
        std::string error, failedOn;
        try {
            command.Run(world);
        } catch (const std::exception& failure) {
            error = CurrentFailureMessage();
            failedOn = FailurePath(failure);
        }
        EXPECT_TRUE(IsNoSpaceText(error)) << command.Name << ": " << error;
        EXPECT_TRUE(world.State() == before) << command.Name;
        // The file named is one the user knows, not a temporary file already gone.
        EXPECT_FALSE(failedOn.empty() || failedOn.substr(failedOn.find_last_of('/') + 1).starts_with("."))
            << command.Name << ": " << failedOn;
    }
}

TEST_F(RealDiskFull, RunningOutOfSpaceAnywhereLeavesEverythingAsItWas)
{
    TDiskBank world(*disk, SmallSamplesAndOneLarge(), Pattern(10000, 33));
    for (const TRealCommand& command : kCommands) {
        const auto steps = SweepUntilItFits(command, world, &RealDiskFull::LeaveFreeBlocks, "blocks");
        EXPECT_FALSE(steps.empty()) << command.Name << " never ran out of space";
        RecordProperty(std::string("failing steps, out of space: ") + command.Name, static_cast<int>(steps.size()));
    }
}

TEST_F(RealDiskFull, RunningOutOfInodesAnywhereLeavesEverythingAsItWas)
{
    TDiskBank world(*disk, SmallSamplesAndOneLarge(), Pattern(10000, 33));
    for (const TRealCommand& command : kCommands) {
        const auto steps = SweepUntilItFits(command, world, &RealDiskFull::LeaveFreeInodes, "inodes");
        // Every change needs a new file: a replacement, or Add's journal.
        EXPECT_FALSE(steps.empty()) << command.Name << " never ran out of inodes";
        RecordProperty(std::string("failing steps, out of inodes: ") + command.Name, static_cast<int>(steps.size()));
    }
}

namespace {

// Changes to the middle of the large bank alone (LargeBank.h), its length and both ends kept.
const TRealCommand kLargeBankCommands[] = {
    {"Move sample 3 before sample 2",
     [](const TDiskBank& w) {
         MoveSample({.Bank = w.Bank(), .Rows = {2, 1}, .Expected = &w.Records});
     },
     [](const TDiskBank& w) { EXPECT_EQ(SnapshotBank(w.Bank()), LargeBankMoved()); }},
    {"Replace in place under a reader",
     [](const TDiskBank& w) {
         // Written to copies of the bank's files, as the reader holds the data file.
         const TBankReader reader(w.Bank());
         ReplaceSamples({.Bank = w.Bank(), .Rows = {kRow}, .Sounds = {w.Outside / "in.wav"}, .Expected = &w.Records});
     },
     [](const TDiskBank& w) { EXPECT_EQ(SnapshotBank(w.Bank()), LargeBankReplaced()); }},
};

}  // namespace

TEST_F(RealDiskFull, RunningOutOfSpaceInAChangeToTheMiddleOfALargeBankLeavesItAsItWas)
{
    TDiskBank world(*disk, {}, LargeBankReplacementAudio(), kLargeBankReplacementRate);
    world.SamplesWithRates = LargeBankSamples();
    for (const TRealCommand& command : kLargeBankCommands) {
        EXPECT_FALSE(SweepUntilItFits(command, world, &RealDiskFull::LeaveFreeBlocks, "blocks").empty())
            << command.Name << " never ran out of space";
        EXPECT_FALSE(SweepUntilItFits(command, world, &RealDiskFull::LeaveFreeInodes, "inodes").empty())
            << command.Name << " never ran out of inodes";
    }
}

namespace {

// A loaded bank on a filesystem that became read-only after it was written.
class ReadOnlyFilesystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        disk = std::make_unique<TScratchFilesystem>("size=1m");
        if (!disk->Mounted())
            GTEST_SKIP() << disk->Failure();
        samples = {Pattern(600, 1), Pattern(800, 2), Pattern(400, 3)};
        WriteBank(*disk / "b.raw", samples, kRate);
        WriteBytes(*disk / "out.wav", {'o', 'l', 'd'});
        WriteBytes(outside / "in.wav", CanonicalWav(Pattern(100, 9), 8000));
        if (!disk->RemountReadOnly())
            GTEST_SKIP() << disk->Failure();
        rig.Dialogs.Answers = {*disk / "b.raw"};
        rig.Editor.Load();
        rig.Table.Select(kRow);
    }

    struct TState {
        TBankSnapshot Bank;
        TBytes Target;
        std::vector<std::string> Names;
        std::vector<TIndexRecord> Rows;
        std::string Path;
        bool operator==(const TState&) const = default;
    };

    TState State() const
    {
        return {SnapshotBank(*disk / "b.raw"), ReadBytes(*disk / "out.wav"), disk->Names(), rig.Table.Records(),
                rig.Editor.BankPath()};
    }

    std::unique_ptr<TScratchFilesystem> disk;
    TTempDir outside;
    std::vector<TBytes> samples;
    TEditorRig rig;
};

}  // namespace

TEST_F(ReadOnlyFilesystem, LoadPlayExtractAndCheckOnlyRead)
{
    ASSERT_EQ(rig.Table.Count(), 3);
    EXPECT_EQ(rig.Table.Records()[kRow].Size, 800);

    rig.Editor.Play();
    ASSERT_EQ(rig.Sound.Played.size(), 1u);
    EXPECT_EQ(rig.Sound.Played[0], CanonicalWav(samples[kRow], kRate));

    rig.Dialogs.Answers = {outside / "x.wav"};
    rig.Editor.Extract();
    EXPECT_EQ(ReadBytes(outside / "x.wav"), CanonicalWav(samples[kRow], kRate));

    EXPECT_TRUE(CheckBank(*disk / "b.raw").empty());
}

TEST_F(ReadOnlyFilesystem, WritingCommandsAreDeniedAndChangeNothing)
{
    struct TCase {
        const char* Name;
        std::deque<std::optional<std::string>> Answers;
        void (TEditor::*Command)();
    };
    const TCase cases[] = {
        {"Add", {outside / "in.wav"}, &TEditor::Add},
        {"Replace", {outside / "in.wav"}, &TEditor::Replace},
        {"New over the bank", {*disk / "b.raw", outside / "in.wav"}, &TEditor::New},
        {"New beside it", {*disk / "c.raw", outside / "in.wav"}, &TEditor::New},
        {"Extract into the read-only folder", {*disk / "out.wav"}, &TEditor::Extract},
    };
    for (const TCase& c : cases) {
        const TState before = State();
        rig.Dialogs.Answers = c.Answers;
        const std::string error = RunAndCatch([&] { (rig.Editor.*c.Command)(); });
        EXPECT_EQ(error, "File access denied.") << c.Name;
        EXPECT_TRUE(State() == before) << c.Name;
    }
}

TEST(ReadOnlyFilesystemRepair, ABankLeftHalfChangedIsReportedNotReadMixed)
{
    TScratchFilesystem disk("size=1m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Failure();
    // A Replace killed between its two renames: new data, old index, journal.
    WriteBank(disk / "b.raw", {Pattern(600, 1), Pattern(800, 2)}, kRate);
    WriteBytes(disk / ".b.raw.rollback", Pattern(1400, 5));
    const std::string journal = "restore\t" + disk / "b.raw" + "\t" + disk / ".b.raw.rollback" + "\n";
    WriteBytes(disk / ".b.raw.commit", TBytes(journal.begin(), journal.end()));
    if (!disk.RemountReadOnly())
        GTEST_SKIP() << disk.Failure();

    TEditorRig rig;
    rig.Dialogs.Answers = {disk / "b.raw"};
    try {
        rig.Editor.Load();
        ADD_FAILURE() << "a half-changed bank was loaded";
    } catch (const TBankError& e) {
        // The journal is named, not only the file it could not write.
        EXPECT_TRUE(std::string(e.what()).starts_with("The bank " + disk / "b.raw" +
                                                      " was left half-changed, and its journal " +
                                                      disk / ".b.raw.commit" + " cannot be followed here"))
            << e.what();
    }
    EXPECT_EQ(rig.Table.Count(), 0);
}

// Every file step of every command, made to fail in turn: the bank, any
// existing output, the folder, the table and the bank path must come out exactly
// as they went in, and the error must carry the failing step's text.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>

#include "FakePorts.h"
#include "FaultCases.h"
#include "LargeBank.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/ReplaceWave.h"
#include "operations/SetSampleValues.h"
#include "support/PcmWav.h"

namespace {

// The table's rows as it shows them, read without changing how it holds them
// (a loaded table reads its rows from the index, a file step of the command
// that first asks for them all).
std::vector<TIndexRecord> ShownRows(const TSampleTable& table)
{
    std::vector<TIndexRecord> rows;
    table.ForEachRecordBlock(
        [&](std::span<const TIndexRecord> block) { rows.insert(rows.end(), block.begin(), block.end()); });
    return rows;
}

// A loaded bank of three samples with row 1 selected, a WAV to import and an
// existing file that Extract would replace.
struct TWorld {
    TTempDir Dir;
    TEditorRig Rig;

    // RunFaultMatrix builds a fresh world before it resets the step counter and arms a fault, so
    // none of this set-up is counted or made to fail. The lengths decide how a replacement is
    // written: the samples have 6, 8 and 4 bytes, same.wav has the 8 of row 1, short.wav is
    // shorter than the last sample, and in.wav with 10 is longer than each of them.
    TWorld()
    {
        WriteBank(Dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)});
        WriteBytes(Dir / "in.wav", CanonicalWav(Pattern(10, 7), 8000));
        WriteBytes(Dir / "same.wav", CanonicalWav(Pattern(8, 150), 11025));
        WriteBytes(Dir / "short.wav", CanonicalWav(Pattern(2, 170), 8000));
        WriteBytes(Dir / "stereo.wav", StereoWav());
        WriteBytes(Dir / "out.wav", {1, 2, 3});
        Rig.Dialogs.Answers = {Dir / "b.raw"};
        Rig.Editor.Load();
        Rig.Table.Select(1);
    }

    // 8-bit stereo, so that importing converts rather than copies.
    static TBytes StereoWav()
    {
        // Two channels, 8 bits, 8000 Hz: 6 bytes are three frames, which become three 16-bit
        // values, again 6 bytes, when mixed to mono. That is the length of row 0, which "Replace
        // several in place" needs.
        const auto header = PcmWavHeader({2, 8, 8000}, 6);
        TBytes wav(header.begin(), header.end());
        const TBytes samples = {0x80, 0x90, 0x00, 0xFF, 0x70, 0x80};
        wav.insert(wav.end(), samples.begin(), samples.end());
        return wav;
    }

    // What a failed command must leave unchanged. The defaulted comparison covers each member, so
    // a field added here is checked as soon as State fills it; Names also catches temporary files
    // left in the folder.
    struct TState {
        TBankSnapshot Bank;
        TBytes Output;
        std::vector<std::string> Names;
        std::vector<TIndexRecord> Rows;
        std::optional<int> Selected;
        std::string Path;
        bool operator==(const TState&) const = default;
    };

    TState State() const
    {
        return {SnapshotBank(Dir / "b.raw"), ReadBytes(Dir / "out.wav"), Dir.Names(),
                ShownRows(Rig.Table), Rig.Table.SelectedRow(), Rig.Editor.BankPath()};
    }
};

struct TCommand {
    const char* Name;
    std::function<void(TWorld&)> Run;
};

// A change of the bank as the window shows it.
TChangeRequest AsShown(TWorld& w, std::vector<int> rows, std::vector<std::string> sounds = {})
{
    return {.Bank = w.Rig.Editor.BankPath(), .Rows = rows, .Sounds = sounds, .Expected = &w.Rig.Table.Records()};
}

void ReplaceLast(TWorld& w, const std::string& sound)
{
    ReplaceSamples(AsShown(w, {2}, {w.Dir / sound}));
}

const TCommand kCommands[] = {
    {"Extract", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "out.wav"}; w.Rig.Editor.Extract(); }},
    {"Play", [](TWorld& w) { w.Rig.Editor.Play(); }},
    {"Add", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "in.wav"}; w.Rig.Editor.Add(); }},
    {"Add converted", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "stereo.wav"}; w.Rig.Editor.Add(); }},
    {"New", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "b.raw", w.Dir / "in.wav"}; w.Rig.Editor.New(); }},
    {"Replace", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "in.wav"}; w.Rig.Editor.Replace(); }},
    {"Replace converted",
     [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "stereo.wav"}; w.Rig.Editor.Replace(); }},
    {"Replace several", [](TWorld& w) {
         const std::vector<TIndexRecord> shown = w.Rig.Table.Records();
         TChangeRequest request = AsShown(w, {0, 2}, {w.Dir / "in.wav", w.Dir / "stereo.wav"});
         request.Expected = &shown;
         ReplaceSamples(request);
     }},
    // Written in place: the same length, or the last sample.
    {"Replace in place", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "same.wav"}; w.Rig.Editor.Replace(); }},
    {"Replace the last sample, longer",
     [](TWorld& w) { ReplaceLast(w, "in.wav"); }},
    {"Replace the last sample, shorter",
     [](TWorld& w) { ReplaceLast(w, "short.wav"); }},
    {"Replace several in place", [](TWorld& w) {
         const std::vector<TIndexRecord> shown = w.Rig.Table.Records();
         TChangeRequest request =
             AsShown(w, {0, 1, 2}, {w.Dir / "stereo.wav", w.Dir / "same.wav", w.Dir / "short.wav"});
         request.Expected = &shown;
         ReplaceSamples(request);
     }},
    // Editing the bank itself: rewrites, and cuts or records written in place.
    {"Delete the middle sample",
     [](TWorld& w) { DeleteSamples(AsShown(w, {1})); }},
    {"Delete the last sample", [](TWorld& w) { DeleteSamples(AsShown(w, {2})); }},
    {"Delete every sample",
     [](TWorld& w) { DeleteSamples(AsShown(w, {0, 1, 2})); }},
    {"Insert two sound files", [](TWorld& w) {
         InsertSamples(AsShown(w, {1}, {w.Dir / "in.wav", w.Dir / "stereo.wav"}));
     }},
    {"Move", [](TWorld& w) { MoveSample(AsShown(w, {0, 2})); }},
    {"Set", [](TWorld& w) {
         TChangeRequest request = AsShown(w, {1});
         request.Values = {8000, -5, 9};
         SetSampleValues(request);
     }},
};

}  // namespace

TEST(FaultMatrix, EveryFailingStepLeavesEverythingAsItWas)
{
    for (const TCommand& command : kCommands) {
        // A command of 10 steps makes 41 worlds: one to count the steps, then one for each of the
        // four faults at each step.
        const int64_t steps = RunFaultMatrix<TWorld>(
            command.Name, command.Run,
            [](TWorld& w) { return std::pair(w.State(), w.Rig.Sound.Played.size()); }, CurrentFailureMessage,
            [](TWorld& w, const auto& before, const TFailedRun& run) {
                EXPECT_EQ(run.Error, run.Fault.Text + ".") << run.Where;
                EXPECT_TRUE(w.State() == before.first) << run.Where;
                EXPECT_EQ(w.Rig.Sound.Played.size(), before.second) << run.Where;
            });
        RecordProperty(std::string("steps ") + command.Name, static_cast<int>(steps));
    }
}

// The world's constructor has already loaded the bank, so this is a second Load over three rows.
// On failure the rows must be gone, not kept, while the editor still names the chosen bank; that
// is why TState is not compared here.
TEST(FaultMatrix, LoadLeavesTheBankUntouchedAndAnEmptyTable)
{
    RunFaultMatrix<TWorld>(
        "Load",
        [](TWorld& w) {
            w.Rig.Dialogs.Answers = {w.Dir / "b.raw"};
            w.Rig.Editor.Load();
        },
        [](TWorld& w) { return SnapshotBank(w.Dir / "b.raw"); },
        [] {
            // Rethrows the exception that RunFaultMatrix is handling, which works because it calls
            // this inside its catch block. A type other than TIoError gets a prefix, so the text
            // comparison below fails and shows it.
            try {
                throw;
            } catch (const TIoError&) {
                return CurrentFailureMessage();
            } catch (...) {
                return std::string("not an I/O error: ") + CurrentFailureMessage();
            }
        },
        [](TWorld& w, const TBankSnapshot& bank, const TFailedRun& run) {
            EXPECT_EQ(run.Error, run.Fault.Text + ".") << run.Where;
            EXPECT_EQ(SnapshotBank(w.Dir / "b.raw"), bank) << run.Where;
            EXPECT_EQ(w.Rig.Table.Count(), 0) << run.Where;
            EXPECT_EQ(w.Rig.Editor.BankPath(), w.Dir / "b.raw") << run.Where;
        });
}

namespace {

// The large bank (LargeBank.h) loaded with sample 2 selected, and a sound file
// as long as that sample at another rate; with `moved`, sample 3 already moved
// before sample 2 through the editor, so that Undo has the move to take back.
struct TLargeWorld {
    TTempDir Dir;
    TEditorRig Rig;
    std::optional<TBankReader> Reader;

    explicit TLargeWorld(bool moved = false)
    {
        WriteLargeBank(Dir / "b.raw");
        WriteBytes(Dir / "same.wav", CanonicalWav(LargeBankReplacementAudio(), kLargeBankReplacementRate));
        Rig.Dialogs.Answers = {Dir / "b.raw"};
        Rig.Editor.Load();
        Rig.Table.Select(1);
        if (moved)
            Rig.Editor.MoveRow(2, 1);
    }

    struct TState {
        TBankSnapshot Bank;
        std::vector<std::string> Names;
        std::vector<TIndexRecord> Rows;
        std::string Path;
        bool operator==(const TState&) const = default;
    };

    TState State() const
    {
        return {SnapshotBank(Dir / "b.raw"), Dir.Names(), ShownRows(Rig.Table), Rig.Editor.BankPath()};
    }
};

struct TMovedLargeWorld : TLargeWorld {
    TMovedLargeWorld() : TLargeWorld(true) {}
};

// Hidden files other than those of the live undo history.
std::vector<std::string> LeftBehind(const TTempDir& dir)
{
    std::vector<std::string> left;
    for (const std::string& name : dir.Names())
        if (name.front() == '.' && !name.ends_with(".undo") && !name.ends_with(".owner"))
            left.push_back(name);
    return left;
}

void ExpectEveryFailingStepLeavesTheBankAsItWas(const char* name, const TBankSnapshot& changed,
                                                const std::function<void(TLargeWorld&)>& run)
{
    RunFaultMatrix<TLargeWorld>(
        name, run, [](TLargeWorld& w) { return w.State(); }, CurrentFailureMessage,
        [&](TLargeWorld& w, const TLargeWorld::TState& before, const TFailedRun& failed) {
            EXPECT_EQ(failed.Error, failed.Fault.Text + ".") << failed.Where;
            EXPECT_TRUE(w.State() == before) << failed.Where << ": the bank "
                                             << NameOf(OutcomeOf(SnapshotBank(w.Dir / "b.raw"), before.Bank, changed));
        });
}

}  // namespace

// Commands that change only the middle of a data file over 128 KiB, its
// length and both ends kept: a failure anywhere leaves it as it was, never
// one sample's rate with another's audio.
TEST(FaultMatrix, ALargeBankChangedInItsMiddleAloneComesOutAsItWas)
{
    ExpectEveryFailingStepLeavesTheBankAsItWas("Move sample 3 before sample 2", LargeBankMoved(),
                                               [](TLargeWorld& w) { w.Rig.Editor.MoveRow(2, 1); });
    ExpectEveryFailingStepLeavesTheBankAsItWas("Replace in place under a reader", LargeBankReplaced(),
                                               [](TLargeWorld& w) {
                                                   w.Reader.emplace(w.Dir / "b.raw");
                                                   w.Rig.Dialogs.Answers = {w.Dir / "same.wav"};
                                                   w.Rig.Editor.Replace();
                                               });
}

// Undo of such a move puts the old files back whole: a failure at any of its
// steps leaves the bank moved, with the step still there to take, or (only
// once the old files stand and the table is being read back) taken back.
TEST(FaultMatrix, AnUndoOfAMoveInTheMiddleOfALargeBankLeavesItMovedOrWhollyBack)
{
    const TBankSnapshot original = BankOf(LargeBankSamples());
    const TBankSnapshot moved = LargeBankMoved();
    int stillMoved = 0;
    RunFaultMatrix<TMovedLargeWorld>(
        "Undo of the move", [](TMovedLargeWorld& w) { w.Rig.Editor.Undo(); },
        [](TMovedLargeWorld& w) { return w.State(); }, CurrentFailureMessage,
        [&](TMovedLargeWorld& w, const TLargeWorld::TState& before, const TFailedRun& failed) {
            const TBankOutcome outcome = OutcomeOf(SnapshotBank(w.Dir / "b.raw"), moved, original);
            ASSERT_NE(outcome, TBankOutcome::Mixed) << failed.Where << ": " << failed.Error;
            if (outcome == TBankOutcome::New) {
                EXPECT_NE(failed.Error.find(failed.Fault.Text), std::string::npos) << failed.Where;
                EXPECT_TRUE(LeftBehind(w.Dir).empty()) << failed.Where;
                return;
            }
            ++stillMoved;
            EXPECT_EQ(failed.Error, failed.Fault.Text + ".") << failed.Where;
            EXPECT_TRUE(w.State() == before) << failed.Where;
            w.Rig.Editor.Undo();
            EXPECT_EQ(SnapshotBank(w.Dir / "b.raw"), original) << failed.Where << ": the step could not be taken after";
        });
    EXPECT_GT(stillMoved, 0);
}

// Every file step of every command, made to fail in turn: the bank, any
// existing output, the folder, the table and the bank path must come out exactly
// as they went in, and the error must carry the failing step's text.

#include <gtest/gtest.h>

#include <functional>

#include "FakePorts.h"
#include "FaultCases.h"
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
                Rig.Table.Records(), Rig.Table.SelectedRow(), Rig.Editor.BankPath()};
    }
};

struct TCommand {
    const char* Name;
    std::function<void(TWorld&)> Run;
};

// The dialogs hand out Answers in order, so New gets the bank path first and then the sound, and
// the default ReplaceBank = true lets it go over the existing bank.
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
         // Row 0 grows from 6 to 10 bytes, which moves the samples after it, so this cannot be
         // done in place.
         const std::vector<TIndexRecord> shown = w.Rig.Table.Records();
         ReplaceSamples(w.Rig.Editor.BankPath(), {{0, w.Dir / "in.wav"}, {2, w.Dir / "stereo.wav"}}, {}, &shown);
     }},
    // Written in place: the same length, or the last sample.
    {"Replace in place", [](TWorld& w) { w.Rig.Dialogs.Answers = {w.Dir / "same.wav"}; w.Rig.Editor.Replace(); }},
    {"Replace the last sample, longer",
     [](TWorld& w) { ReplaceWave(w.Rig.Editor.BankPath(), w.Dir / "in.wav", w.Rig.Table.Records(), 2); }},
    {"Replace the last sample, shorter",
     [](TWorld& w) { ReplaceWave(w.Rig.Editor.BankPath(), w.Dir / "short.wav", w.Rig.Table.Records(), 2); }},
    {"Replace several in place", [](TWorld& w) {
         // Rows 0 and 1 keep their 6 and 8 bytes and the last one shrinks from 4 to 2, so no
         // sample moves and the data ends at 16 bytes instead of 18.
         const std::vector<TIndexRecord> shown = w.Rig.Table.Records();
         ReplaceSamples(w.Rig.Editor.BankPath(),
                        {{0, w.Dir / "stereo.wav"}, {1, w.Dir / "same.wav"}, {2, w.Dir / "short.wav"}}, {}, &shown);
     }},
    // Editing the bank itself: rewrites, and cuts or records written in place.
    {"Delete the middle sample",
     [](TWorld& w) { DeleteSamples(w.Rig.Editor.BankPath(), {1}, &w.Rig.Table.Records()); }},
    {"Delete the last sample", [](TWorld& w) { DeleteSamples(w.Rig.Editor.BankPath(), {2}, &w.Rig.Table.Records()); }},
    {"Delete every sample",
     [](TWorld& w) { DeleteSamples(w.Rig.Editor.BankPath(), {0, 1, 2}, &w.Rig.Table.Records()); }},
    {"Insert two sound files", [](TWorld& w) {
         InsertSamples(w.Rig.Editor.BankPath(), 1, {w.Dir / "in.wav", w.Dir / "stereo.wav"}, {},
                       &w.Rig.Table.Records());
     }},
    {"Move", [](TWorld& w) { MoveSample(w.Rig.Editor.BankPath(), 0, 2, &w.Rig.Table.Records()); }},
    {"Set", [](TWorld& w) { SetSampleValues(w.Rig.Editor.BankPath(), 1, {8000, -5, 9}, &w.Rig.Table.Records()); }},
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

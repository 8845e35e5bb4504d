// Every file step of every command, made to fail in turn: the bank, any
// existing output, the folder, the table and the bank path must come out exactly
// as they went in, and the error must carry the failing step's text.

#include <gtest/gtest.h>

#include <functional>

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "FakePorts.h"
#include "FaultCases.h"
#include "operations/ReplaceWave.h"
#include "TestFiles.h"

namespace {

// A loaded bank of three samples with row 1 selected, a WAV to import and an
// existing file that Extract would replace.
struct TWorld {
    TTempDir Dir;
    TEditorRig Rig;

    TWorld()
    {
        WriteBank(Dir / "b.raw", {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)});
        WriteBytes(Dir / "in.wav", CanonicalWav(Pattern(10, 7), 8000));
        WriteBytes(Dir / "stereo.wav", StereoWav());
        WriteBytes(Dir / "out.wav", {1, 2, 3});
        Rig.Dialogs.Answers = {Dir / "b.raw"};
        Rig.Editor.Load();
        Rig.Table.Select(1);
    }

    // 8-bit stereo, so that importing converts rather than copies.
    static TBytes StereoWav()
    {
        const TBytes fmt = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0, 0x40, 0x1F, 0, 0,
                            0x80, 0x3E, 0, 0, 2, 0, 8, 0};
        TBytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        wav.insert(wav.end(), fmt.begin(), fmt.end());
        const TBytes data = {'d', 'a', 't', 'a', 6, 0, 0, 0, 0x80, 0x90, 0x00, 0xFF, 0x70, 0x80};
        wav.insert(wav.end(), data.begin(), data.end());
        wav[4] = static_cast<uint8_t>(wav.size() - 8);
        return wav;
    }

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
         ReplaceSamples(w.Rig.Editor.BankPath(), {{0, w.Dir / "in.wav"}, {2, w.Dir / "stereo.wav"}}, {}, &shown);
     }},
};

int64_t CountSteps(const TCommand& command)
{
    TWorld world;
    return CountFileSteps([&] { command.Run(world); });
}

}  // namespace

TEST(FaultMatrix, EveryFailingStepLeavesEverythingAsItWas)
{
    for (const TCommand& command : kCommands) {
        const int64_t steps = CountSteps(command);
        ASSERT_GT(steps, 2) << command.Name;
        for (const TFault& fault : kFaults) {
            for (int64_t step = 1; step <= steps; ++step) {
                TWorld world;
                const TWorld::TState before = world.State();
                const std::size_t playedBefore = world.Rig.Sound.Played.size();
                FaultInjection::Reset();
                fault.Arm(step);
                std::string error;
                try {
                    command.Run(world);
                } catch (...) {
                    error = CurrentFailureMessage();
                }
                FaultInjection::Reset();
                const std::string where = std::string(command.Name) + ", " + fault.Name + " at step " +
                                          std::to_string(step) + " of " + std::to_string(steps);
                EXPECT_EQ(error, fault.Text + ".") << where;
                EXPECT_TRUE(world.State() == before) << where;
                EXPECT_EQ(world.Rig.Sound.Played.size(), playedBefore) << where;
            }
        }
        RecordProperty(std::string("steps ") + command.Name, static_cast<int>(steps));
    }
}

TEST(FaultMatrix, LoadLeavesTheBankUntouchedAndAnEmptyTable)
{
    const int64_t steps = CountSteps({"Load", [](TWorld& w) {
                                          w.Rig.Dialogs.Answers = {w.Dir / "b.raw"};
                                          w.Rig.Editor.Load();
                                      }});
    for (const TFault& fault : kFaults) {
        for (int64_t step = 1; step <= steps; ++step) {
            TWorld world;
            const TBankSnapshot bank = SnapshotBank(world.Dir / "b.raw");
            world.Rig.Dialogs.Answers = {world.Dir / "b.raw"};
            FaultInjection::Reset();
            fault.Arm(step);
            EXPECT_THROW(world.Rig.Editor.Load(), TIoError) << fault.Name << " at " << step;
            FaultInjection::Reset();
            EXPECT_EQ(SnapshotBank(world.Dir / "b.raw"), bank);
            EXPECT_EQ(world.Rig.Table.Count(), 0);
            EXPECT_EQ(world.Rig.Editor.BankPath(), world.Dir / "b.raw");
        }
    }
}

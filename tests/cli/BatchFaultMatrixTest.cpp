// The command line's batch and bank-editing commands under the fault matrix:
// every file step of each failed in turn, with the report the user reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <type_traits>

#include "FaultCases.h"
#include "LargeBank.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "cli/ChangeCommand.h"
#include "cli/Commands.h"
#include "cli/FailureReport.h"

namespace {

using TWords = std::map<std::string, std::string, std::less<>>;

// The command line's change `name` on the words its parser would give it.
void RunChange(std::string_view name, const TWords& words,
               const std::map<std::string, std::vector<std::string>, std::less<>>& lists = {},
               const TWords& optionWords = {})
{
    TCommandValues values;
    values.Words = words;
    values.Lists = lists;
    values.OptionWords = optionWords;
    RunChangeCommand(*FindCommandRow(name), values);
}

// A bank of three samples, and a folder of edited files for two of them
// (one needing conversion) next to an older export of sample 2.
struct TBatchWorld {
    TTempDir Dir;
    std::vector<TBytes> Samples = {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)};

    TBatchWorld()
    {
        WriteBank(Dir / "b.raw", Samples, 8000);
        ::mkdir((Dir / "edited").c_str(), 0755);
        WriteBytes(Dir / "edited/Sound 1.wav", CanonicalWav(Pattern(10, 7), 8000));
        const TBytes eightBit = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
                                 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                 'd', 'a', 't', 'a', 4, 0, 0, 0, 0x80, 0x81, 0x7F, 0x00};
        WriteBytes(Dir / "edited/Sound 3.wav", eightBit);
        ::mkdir((Dir / "out").c_str(), 0755);
        WriteBytes(Dir / "out/Sound 2.wav", {'o', 'l', 'd'});
    }

    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> found;
        for (const std::string& folder : {Dir.Path(), Dir / "edited", Dir / "out"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename().string().front() == '.')
                    found.push_back(entry.path().string());
        return found;
    }
};

// The large bank (LargeBank.h), whose middle alone a move of samples 2 and 3
// or a same-length replace of sample 2 changes, and that replacement.
struct TLargeBatchWorld {
    TTempDir Dir;

    TLargeBatchWorld()
    {
        WriteLargeBank(Dir / "b.raw");
        WriteBytes(Dir / "in.wav", CanonicalWav(LargeBankReplacementAudio(), kLargeBankReplacementRate));
    }

    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> found;
        for (const std::string& name : Dir.Names())
            if (name.front() == '.')
                found.push_back(name);
        return found;
    }
};

// A failure names the sample and the file it concerns before its text.
std::string WithoutNames(const std::string& report)
{
    static const std::regex kNames("^soundbank: (sample [1-3]: )?(/[^:\n]*: )?");
    return std::regex_replace(report, kNames, "");
}

template <typename World = TBatchWorld, typename Check>
void RunMatrix(const char* name, const std::type_identity_t<std::function<void(World&)>>& run, Check check)
{
    const int64_t steps = RunFaultMatrix<World>(
        name, run, [](World& w) { return SnapshotBank(w.Dir / "b.raw"); }, [] { return FailureReport("soundbank"); },
        [&](World& world, const TBankSnapshot& bank, const TFailedRun& failed) {
            EXPECT_EQ(WithoutNames(failed.Error), failed.Fault.Terminal + ".\n")
                << failed.Where << ": " << failed.Error;
            EXPECT_EQ(SnapshotBank(world.Dir / "b.raw"), bank) << failed.Where;
            EXPECT_TRUE(world.Temporaries().empty()) << failed.Where;
            check(world, failed.Where);
        });
    EXPECT_GT(steps, 3) << name;
    ::testing::Test::RecordProperty(std::string("steps ") + name, static_cast<int>(steps));
}

}  // namespace

TEST(BatchFaultMatrix, ExtractAllLeavesEveryFileWholeOrAsItWas)
{
    RunMatrix("extract-all", [](TBatchWorld& w) { ExtractAllCommand(w.Dir / "b.raw", w.Dir / "out"); },
              [](TBatchWorld& w, const std::string& where) {
                  // Each file is either not there (or old) or complete.
                  for (int k = 0; k < 3; ++k) {
                      const std::string path = w.Dir / ("out/Sound " + std::to_string(k + 1) + ".wav");
                      if (!std::filesystem::exists(path))
                          continue;
                      const TBytes bytes = ReadBytes(path);
                      const bool old = k == 1 && bytes == TBytes({'o', 'l', 'd'});
                      EXPECT_TRUE(old || bytes == CanonicalWav(w.Samples[static_cast<std::size_t>(k)], 8000))
                          << where << ", file " << k + 1;
                  }
              });
}

TEST(BatchFaultMatrix, ReplaceAllLeavesTheBankAsItWas)
{
    RunMatrix("replace-all",
              [](TBatchWorld& w) {
                  std::ostringstream out, err;
                  ReplaceAllCommand(out, err, err, w.Dir / "b.raw", w.Dir / "edited");
              },
              [](TBatchWorld&, const std::string&) {});
}

TEST(BatchFaultMatrix, EditCommandsLeaveTheBankAsItWas)
{
    const std::vector<std::pair<const char*, std::function<void(TBatchWorld&)>>> edits = {
        {"delete a middle sample",
         [](TBatchWorld& w) {
             RunChange("delete", {{"BANK", w.Dir / "b.raw"}}, {{"N", {"2"}}});
         }},
        {"delete the last sample",
         [](TBatchWorld& w) {
             RunChange("delete", {{"BANK", w.Dir / "b.raw"}}, {{"N", {"3"}}});
         }},
        {"delete two samples",
         [](TBatchWorld& w) {
             RunChange("delete", {{"BANK", w.Dir / "b.raw"}}, {{"N", {"3", "1"}}});
         }},
        {"insert two files, one converted",
         [](TBatchWorld& w) {
             RunChange("insert", {{"BANK", w.Dir / "b.raw"}, {"N", "2"}},
                       {{"WAV", {w.Dir / "edited/Sound 1.wav", w.Dir / "edited/Sound 3.wav"}}});
         }},
        {"move",
         [](TBatchWorld& w) {
             RunChange("move", {{"BANK", w.Dir / "b.raw"}, {"FROM", "1"}, {"TO", "3"}});
         }},
        {"set",
         [](TBatchWorld& w) {
             RunChange("set", {{"BANK", w.Dir / "b.raw"}, {"N", "2"}}, {}, {{"--rate", "22050"}, {"--loop-end", "-7"}});
         }},
    };
    for (const auto& [name, run] : edits)
        RunMatrix(name, run, [](TBatchWorld&, const std::string&) {});
}

TEST(BatchFaultMatrix, EditsOfTheMiddleOfALargeBankLeaveItAsItWas)
{
    const std::vector<std::pair<const char*, std::function<void(TLargeBatchWorld&)>>> edits = {
        {"move sample 3 before sample 2",
         [](TLargeBatchWorld& w) {
             RunChange("move", {{"BANK", w.Dir / "b.raw"}, {"FROM", "3"}, {"TO", "2"}});
         }},
        {"replace sample 2 by as long a sound, under a reader",
         [](TLargeBatchWorld& w) {
             // Written to copies of the bank's files, as the reader holds the data file.
             const TBankReader reader(w.Dir / "b.raw");
             RunChange("replace", {{"BANK", w.Dir / "b.raw"}, {"N", "2"}, {"WAV", w.Dir / "in.wav"}});
         }},
    };
    for (const auto& [name, run] : edits)
        RunMatrix<TLargeBatchWorld>(name, run, [](TLargeBatchWorld&, const std::string&) {});
}

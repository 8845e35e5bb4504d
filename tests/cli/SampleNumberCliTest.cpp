// A sample number the bank lacks, for every command that takes one: checked
// once, by the command where it knows the bank's count, and reported in one
// wording with exit status 2 (wrong usage), as the manual shows; the bank is
// left as it was, with nothing beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace {

struct TNumberCase {
    std::vector<std::string> Args;  // BANK, WAV and OUT stand for the files
    std::string Err;  // "%s" stands for what the bank has
};

std::vector<std::string> Filled(const std::vector<std::string>& args, const TTempDir& dir)
{
    std::vector<std::string> filled;
    for (const std::string& arg : args)
        filled.push_back(arg == "BANK"      ? dir / "b.raw"
                             : arg == "WAV" ? dir / "a.wav"
                             : arg == "OUT" ? dir / "x.wav"
                                            : arg);
    return filled;
}

std::string With(std::string text, const std::string& has)
{
    const auto at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, has);
}

}  // namespace

TEST(SampleNumberCli, ASampleTheBankLacksIsWrongUsageInOneWordingForEveryCommand)
{
    const std::string huge = "99999999999999999999";
    const struct {
        std::size_t Samples;
        const char* Has;
        std::vector<TNumberCase> Cases;
    } banks[] = {
        {0,
         "no samples",
         {
             {{"extract", "BANK", "1", "OUT"}, "there is no sample 1: the bank has %s"},
             {{"play", "BANK", "1"}, "there is no sample 1: the bank has %s"},
             {{"replace", "BANK", "1", "WAV"}, "there is no sample 1: the bank has %s"},
             {{"set", "BANK", "1", "--rate", "8000"}, "there is no sample 1: the bank has %s"},
             {{"delete", "BANK", "1"}, "there is no sample 1: the bank has %s"},
             {{"move", "BANK", "1", "1"}, "there is no sample 1: the bank has %s"},
             {{"insert", "BANK", "2", "WAV"}, "there is no sample 2: the bank has %s (1 appends)"},
         }},
        {1,
         "1 sample",
         {
             {{"extract", "BANK", "2", "OUT"}, "there is no sample 2: the bank has %s"},
             {{"move", "BANK", "1", "2"}, "there is no sample 2: the bank has %s"},
             {{"insert", "BANK", "3", "WAV"}, "there is no sample 3: the bank has %s (2 appends)"},
         }},
        {3,
         "3 samples",
         {
             {{"extract", "BANK", "4", "OUT"}, "there is no sample 4: the bank has %s"},
             {{"extract", "BANK", huge, "OUT"}, "there is no sample " + huge + ": the bank has %s"},
             {{"play", "BANK", "4"}, "there is no sample 4: the bank has %s"},
             {{"play", "BANK", "2147483648"}, "there is no sample 2147483648: the bank has %s"},
             {{"replace", "BANK", "0004", "WAV"}, "there is no sample 4: the bank has %s"},
             {{"set", "BANK", "7", "--loop-end", "3"}, "there is no sample 7: the bank has %s"},
             {{"delete", "BANK", "1", "5", "4"}, "there is no sample 4: the bank has %s"},
             {{"delete", "BANK", huge}, "there is no sample " + huge + ": the bank has %s"},
             {{"move", "BANK", "4", "1"}, "there is no sample 4: the bank has %s"},
             {{"move", "BANK", "1", "9"}, "there is no sample 9: the bank has %s"},
             {{"move", "BANK", "4", "4"}, "there is no sample 4: the bank has %s"},
             {{"move", "BANK", huge, "2"}, "there is no sample " + huge + ": the bank has %s"},
             {{"insert", "BANK", "5", "WAV"}, "there is no sample 5: the bank has %s (4 appends)"},
             {{"insert", "BANK", huge, "WAV"}, "there is no sample " + huge + ": the bank has %s (4 appends)"},
         }},
    };
    for (const auto& bank : banks) {
        for (const TNumberCase& c : bank.Cases) {
            TTempDir dir;
            SCOPED_TRACE(c.Args[0] + " " + c.Args[2] + " of " + bank.Has);
            WriteBytes(dir / "a.wav", CanonicalWav(Pattern(4, 50), 16000));
            std::vector<TBytes> samples;
            for (std::size_t k = 0; k < bank.Samples; ++k)
                samples.push_back(Pattern(4, static_cast<uint8_t>(4 * k)));
            WriteBank(dir / "b.raw", samples);
            const TBankSnapshot before = SnapshotBank(dir / "b.raw");
            const TRunResult result = RunProcess(SOUNDBANK_EXECUTABLE, Filled(c.Args, dir), {});
            EXPECT_EQ(result.ExitStatus, 2);
            EXPECT_EQ(result.Out, "");
            EXPECT_EQ(result.Err, "soundbank: " + dir / "b.raw" + ": " + With(c.Err, bank.Has) + ".\n");
            EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.wav", "b.raw", "b.sdt"}));
        }
    }
}

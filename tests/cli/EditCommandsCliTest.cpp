// soundbank's insert, delete, move and set driven from outside: what each
// refuses, with its exit status and text, and the bank list shows after each.
// The byte-for-byte cases of each procedure are in EditBankTest.cpp.

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace {

const std::string kHeader = "Index\tSize (byte)\tStart Pos(Byte)\tSample Rate(Hz)\tLoop Start\tLoop End\n";

class EditCommandsCli : public ::testing::Test {
protected:
    void SetUp() override { WriteBank(bank, {Pattern(4, 0), Pattern(6, 4), Pattern(2, 8)}, 8000); }

    TRunResult Run(const std::vector<std::string>& args) { return RunProcess(SOUNDBANK_EXECUTABLE, args, {}); }

    void ExpectDone(const std::vector<std::string>& args, const std::string& err = "")
    {
        const TRunResult result = Run(args);
        EXPECT_EQ(result.ExitStatus, 0) << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, err);
    }

    std::string List() { return Run({"list", bank}).Out; }

    TTempDir dir;
    const std::string bank = dir / "bank.raw";
};

}  // namespace

TEST_F(EditCommandsCli, WrongUsageExitsWithTwoSaysWhyAndChangesNothing)
{
    const std::string wav = dir / "a.wav";
    WriteBytes(wav, CanonicalWav(Pattern(2, 0), 8000));
    const TBankSnapshot before = SnapshotBank(bank);
    const std::string hint = "\nRun 'soundbank --help' for more information.\n";
    const std::string noFourth = "soundbank: there is no sample 4: the bank has 3 samples\n";
    const std::string rateRange = "must be a whole number from 1 to 2147483647";
    const std::string loopRange = "must be a whole number from -2147483648 to 2147483647";
    struct TCase {
        std::vector<std::string> Args;
        std::string Err;  // the whole of stderr; empty: only its first words are checked
    };
    const TCase cases[] = {
        {{"delete", bank}, ""},
        {{"delete", bank, "2", "4"}, noFourth},
        {{"delete", bank, "1", "0"}, "soundbank: N: must be a sample number counting from 1, not '0'" + hint},
        {{"insert", bank, "5", wav}, "soundbank: there is no sample 5: the bank has 3 samples (4 appends)\n"},
        {{"insert", bank, "1"}, ""},
        {{"move", bank, "1", "4"}, noFourth},
        {{"move", bank, "4", "1"}, noFourth},
        {{"move", bank, "1"}, ""},
        {{"set", bank, "1"}, "soundbank: set needs a value to set: --rate, --loop-start or --loop-end\n"},
        {{"set", bank, "4", "--rate", "8000"}, noFourth},
        {{"set", bank, "1", "--rate", "0"}, "soundbank: --rate: Sample rate " + rateRange + ", not '0'\n"},
        {{"set", bank, "1", "--rate", "2147483648"},
         "soundbank: --rate: Sample rate " + rateRange + ", not '2147483648'\n"},
        {{"set", bank, "1", "--rate", "-8000"}, "soundbank: --rate: Sample rate " + rateRange + ", not '-8000'\n"},
        {{"set", bank, "1", "--loop-start", "2147483648"},
         "soundbank: --loop-start: Loop start " + loopRange + ", not '2147483648'\n"},
        {{"set", bank, "1", "--loop-end=-2147483649"},
         "soundbank: --loop-end: Loop end " + loopRange + ", not '-2147483649'\n"},
        {{"set", bank, "1", "--loop-end", "1e3"}, "soundbank: --loop-end: Loop end " + loopRange + ", not '1e3'\n"},
        {{"set", bank, "1", "--loop-start", "5", "--loop-end", "x"},
         "soundbank: --loop-end: Loop end " + loopRange + ", not 'x'\n"},
    };
    for (const TCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.Args)
            line += " [" + arg + "]";
        SCOPED_TRACE("soundbank" + line);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitStatus, 2);
        EXPECT_EQ(result.Out, "");
        if (c.Err.empty())
            EXPECT_EQ(result.Err.rfind("soundbank: ", 0), 0u) << result.Err;
        else
            EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(SnapshotBank(bank), before);
    }
}

TEST_F(EditCommandsCli, EachCommandLeavesTheBankListShowsAndCheckPasses)
{
    const std::string wav = dir / "a.wav";
    WriteBytes(wav, CanonicalWav(Pattern(8, 100), 16000));
    ExpectDone({"set", bank, "2", "--loop-start", "-5", "--loop-end", "2147483647"});
    ExpectDone({"set", bank, "2", "--rate", "11025"});
    EXPECT_EQ(List(), kHeader + "Sound 1.wav\t4\t0\t8000\t0\t1\n"
                                "Sound 2.wav\t6\t4\t11025\t-5\t2147483647\n"
                                "Sound 3.wav\t2\t10\t8000\t0\t1\n");
    ExpectDone({"move", bank, "2", "3"});
    ExpectDone({"insert", bank, "1", wav, wav});
    EXPECT_EQ(List(), kHeader + "Sound 1.wav\t8\t0\t16000\t0\t1\n"
                                "Sound 2.wav\t8\t8\t16000\t0\t1\n"
                                "Sound 3.wav\t4\t16\t8000\t0\t1\n"
                                "Sound 4.wav\t2\t20\t8000\t0\t1\n"
                                "Sound 5.wav\t6\t22\t11025\t-5\t2147483647\n");
    ExpectDone({"insert", bank, "6", wav});
    ExpectDone({"delete", bank, "1", "3", "2"});
    EXPECT_EQ(List(), kHeader + "Sound 1.wav\t2\t0\t8000\t0\t1\n"
                                "Sound 2.wav\t6\t2\t11025\t-5\t2147483647\n"
                                "Sound 3.wav\t8\t8\t16000\t0\t1\n");
    EXPECT_EQ(Run({"check", bank}).Out, "The bank is consistent.\n");
}

TEST_F(EditCommandsCli, AMoveOntoItselfSaysThereIsNothingToDoAndSucceeds)
{
    const TBankSnapshot before = SnapshotBank(bank);
    ExpectDone({"move", bank, "2", "2"}, "soundbank: sample 2 is already there: nothing to do\n");
    EXPECT_EQ(SnapshotBank(bank), before);
}

TEST_F(EditCommandsCli, DeletingEverySampleLeavesAnEmptyBankThatInsertFills)
{
    ExpectDone({"delete", bank, "1", "2", "3"});
    EXPECT_EQ(SnapshotBank(bank), TBankSnapshot{});
    EXPECT_EQ(List(), kHeader);
    const std::string wav = dir / "a.wav";
    WriteBytes(wav, CanonicalWav(Pattern(4, 100), 16000));
    ExpectDone({"insert", bank, "1", wav});
    EXPECT_EQ(List(), kHeader + "Sound 1.wav\t4\t0\t16000\t0\t1\n");
}

// soundbank's insert, delete, move and set driven from outside: the bank list
// shows after each (what each refuses is in SoundbankCliTest's table of wrong
// usage; the byte-for-byte cases of each procedure are in EditBankTest.cpp).

#include <gtest/gtest.h>

#include <filesystem>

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

// Every sound file is read and checked before the bank is touched, yet none
// is held open meanwhile: 1,200 files go in under a limit of 64 open files,
// written in place, rewritten, or inserted.
TEST_F(EditCommandsCli, ThousandsOfSoundFilesGoInUnderALowLimitOnOpenFiles)
{
    constexpr int kFiles = 1200;
    std::vector<TBytes> samples;
    for (int k = 0; k < kFiles; ++k)
        samples.push_back(Pattern(4, static_cast<uint8_t>(k)));
    const struct {
        const char* Name;
        int Bytes;  // of each file's audio: 4 writes in place, 6 rewrites
    } cases[] = {{"in place", 4}, {"rewritten", 6}};
    std::vector<std::string> inserted = {"insert", bank, "1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBank(bank, samples, 8000);
        const std::string folder = dir / c.Name;
        std::filesystem::create_directory(folder);
        for (int k = 0; k < kFiles; ++k) {
            const std::string path = folder + "/Sound " + std::to_string(k + 1) + ".wav";
            WriteBytes(path, CanonicalWav(Pattern(static_cast<std::size_t>(c.Bytes), static_cast<uint8_t>(k + 7)), 8000));
            if (c.Bytes == 4)
                inserted.push_back(path);
        }
        const TRunResult result = RunProcess("/bin/sh", {"-c", "ulimit -n 64 && exec \"$0\" \"$@\"",
                                                         SOUNDBANK_EXECUTABLE, "replace-all", bank, folder});
        ASSERT_EQ(result.ExitStatus, 0) << result.Err;
        const TBytes data = ReadBytes(bank);
        ASSERT_EQ(data.size(), std::size_t(kFiles * c.Bytes));
        for (int k = 0; k < kFiles; k += 299)
            EXPECT_EQ(TBytes(data.begin() + k * c.Bytes, data.begin() + (k + 1) * c.Bytes),
                      Pattern(static_cast<std::size_t>(c.Bytes), static_cast<uint8_t>(k + 7)));
        EXPECT_EQ(Run({"check", bank}).ExitStatus, 0);
    }
    WriteBank(bank, {Pattern(2, 1)}, 8000);
    inserted[1] = bank;
    std::vector<std::string> command = {"-c", "ulimit -n 64 && exec \"$0\" \"$@\"", SOUNDBANK_EXECUTABLE};
    command.insert(command.end(), inserted.begin(), inserted.end());
    const TRunResult result = RunProcess("/bin/sh", command);
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(ReadBytes(bank).size(), std::size_t(kFiles * 4 + 2));
}

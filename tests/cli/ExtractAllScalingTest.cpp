// extract-all's cost in proportion to the number of samples, told without
// timing: how often it lists the output folder (getdents64, under strace)
// must not grow with the number of files it writes; and the files, flushed
// and named in groups, are all there however many groups a bank fills.
// Timings are in bench/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace {

// How many getdents64 calls `soundbank extract-all` of a bank of `samples`
// 16-byte samples makes into a new folder.
int FolderListingsOfExtractAll(const TTempDir& dir, int samples)
{
    const std::string bank = dir / ("bank" + std::to_string(samples) + ".raw");
    WriteBank(bank, std::vector<TBytes>(static_cast<std::size_t>(samples), Pattern(16, 1)));
    const std::string folder = dir / ("out" + std::to_string(samples));
    const std::string summary = dir / ("strace" + std::to_string(samples) + ".txt");
    TRunOptions traced;
    traced.Environment = {kTracedChildEnvironment};
    const TRunResult result = RunProcess(
        "/usr/bin/strace",
        {"-f", "-c", "-o", summary, "-e", "trace=getdents64", SOUNDBANK_EXECUTABLE, "extract-all", bank, folder},
        traced);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    // "% time  seconds  usecs/call  calls  [errors]  syscall": the fourth column.
    std::ifstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;)
            columns.push_back(word);
        if (columns.size() >= 5 && columns.back() == "getdents64")
            return std::stoi(columns[3]);
    }
    return 0;
}

TEST(ExtractAllScaling, ListsTheOutputFolderAsOftenForAThousandSamplesAsForAHundred)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "needs strace";
    TTempDir dir;
    const int few = FolderListingsOfExtractAll(dir, 100);
    const int many = FolderListingsOfExtractAll(dir, 1000);
    // One listing of the new folder for the whole batch; a listing for every
    // file would take over two thousand calls for the thousand files.
    EXPECT_LE(many, few + 8) << "100 samples: " << few << " calls, 1000 samples: " << many;
}

TEST(ExtractAllScaling, WritesEveryFileOfABankOfSeveralFlushGroupsAndNothingElse)
{
    TTempDir dir;
    // Two groups and a part of a third.
    std::vector<TBytes> samples;
    for (int k = 0; k < 600; ++k)
        samples.push_back(Pattern(4 + 2 * static_cast<std::size_t>(k % 5), static_cast<uint8_t>(k)));
    const std::string bank = dir / "bank.raw";
    WriteBank(bank, samples, 8000);
    const std::string folder = dir / "out";
    const TRunResult result = RunProcess(SOUNDBANK_EXECUTABLE, {"extract-all", bank, folder});
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
    EXPECT_EQ(files, samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_EQ(ReadBytes(folder + "/Sound " + std::to_string(k + 1) + ".wav"), CanonicalWav(samples[k], 8000))
            << "sample " << k + 1;
}

}  // namespace

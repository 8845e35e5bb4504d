// extract-all's cost in proportion to the number of samples, told without
// timing: how often it lists the output folder (getdents64, under strace)
// must not grow with the number of files it writes, and each new file is
// looked at once, the bank and the folder once for all; the disk is flushed once
// for each group of files before they take their names, and the folder once at
// the end; and the files are all there however many groups a bank fills.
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

// How many calls of `syscalls` (strace's names, by commas) `soundbank
// extract-all` of a bank of `samples` 16-byte samples makes into a new folder.
int CallsOfExtractAll(const TTempDir& dir, int samples, const std::string& syscalls)
{
    const std::string bank = dir / ("bank" + std::to_string(samples) + ".raw");
    WriteBank(bank, std::vector<TBytes>(static_cast<std::size_t>(samples), Pattern(16, 1)));
    const std::string folder = dir / ("out" + std::to_string(samples));
    const std::string summary = dir / ("strace" + std::to_string(samples) + ".txt");
    TRunOptions traced;
    traced.Environment = {kTracedChildEnvironment};
    const TRunResult result = RunProcess(
        "/usr/bin/strace",
        {"-f", "-c", "-o", summary, "-e", "trace=" + syscalls, SOUNDBANK_EXECUTABLE, "extract-all", bank, folder},
        traced);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    // "% time  seconds  usecs/call  calls  [errors]  syscall": the fourth column.
    std::ifstream in(summary);
    int calls = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;)
            columns.push_back(word);
        if (columns.size() >= 5 && ("," + syscalls + ",").find("," + columns.back() + ",") != std::string::npos)
            calls += std::stoi(columns[3]);
    }
    return calls;
}

int FolderListingsOfExtractAll(const TTempDir& dir, int samples)
{
    return CallsOfExtractAll(dir, samples, "getdents64");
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

TEST(ExtractAllScaling, LooksAtEachNewFileOnceAndAtTheBankAndItsFolderOnceForTheBatch)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "needs strace";
    TTempDir dir;
    const std::string stats = "stat,lstat,fstat,newfstatat,statx";
    const int few = CallsOfExtractAll(dir, 100, stats);
    const int many = CallsOfExtractAll(dir, 1000, stats);
    // Whether each new name is taken; the bank's files, the folder and the
    // sample's data file are the same for every file (five looks a file before).
    EXPECT_LE(many - few, 900 + 16) << "100 samples: " << few << " calls, 1000 samples: " << many;
}

// A group holds at most half the descriptors still free beside the batch's
// own one: under a limit of 200, with the standard streams and the bank's
// data file open, 97 files; a few fewer where this process hands its child
// descriptors of its own.
constexpr int kOpenFilesAllowed = 200;
constexpr int kMostFilesInAGroup = (kOpenFilesAllowed - 3 - 1 - 1) / 2;
constexpr int kFewestFilesInAGroup = kMostFilesInAGroup - 4;

// `soundbank ARGS...` (after `prefix`, a tracer, say) with its open files limited to `limit`.
TRunResult RunWithFewOpenFiles(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
                               const TRunOptions& options = {}, int limit = kOpenFilesAllowed)
{
    std::vector<std::string> command = {"-c", "ulimit -n " + std::to_string(limit) + " && exec \"$@\"", "sh"};
    command.insert(command.end(), prefix.begin(), prefix.end());
    command.push_back(SOUNDBANK_EXECUTABLE);
    command.insert(command.end(), args.begin(), args.end());
    return RunProcess("/bin/sh", command, options);
}

TEST(ExtractAllScaling, FlushesEachGroupBeforeItsFilesTakeTheirNamesAndTheFolderOnceAtTheEnd)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "needs strace";
    TTempDir dir;
    // A full group, then a smaller one, which is flushed as the first was.
    constexpr int kSamples = kMostFilesInAGroup + 12;
    const std::string bank = dir / "bank.raw";
    WriteBank(bank, std::vector<TBytes>(kSamples, Pattern(16, 1)), 8000);
    const std::string calls = dir / "calls.txt";
    TRunOptions traced;
    traced.Environment = {kTracedChildEnvironment};
    const TRunResult result = RunWithFewOpenFiles(
        {"/usr/bin/strace", "-f", "-o", calls, "-e",
         "trace=fsync,fdatasync,syncfs,linkat,rename,renameat,renameat2"},
        {"extract-all", bank, dir / "out"}, traced);
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;

    // The calls in order, one letter each: S syncfs, F fsync of the folder, L a file taking its name;
    // anything else (a file flushed alone, a rename) is named whole.
    std::string order;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('(');
        if (open == std::string::npos || line.find("+++") != std::string::npos)
            continue;  // the process's exit
        const auto space = line.rfind(' ', open);
        const std::string call = line.substr(space + 1, open - space - 1);
        order += call == "syncfs" ? "S" : call == "linkat" ? "L" : call == "fsync" ? "F" : " " + call + " ";
    }
    const std::size_t group = order.find_first_not_of('L', 1) - 1;
    EXPECT_GE(group, std::size_t{kFewestFilesInAGroup}) << order;
    EXPECT_LE(group, std::size_t{kMostFilesInAGroup}) << order;
    EXPECT_EQ(order, "S" + std::string(group, 'L') + "S" + std::string(kSamples - group, 'L') + "F");
}

TEST(ExtractAllScaling, WritesEveryFileOfABankOfSeveralFlushGroupsAndNothingElse)
{
    TTempDir dir;
    // Six groups and a part of a seventh.
    std::vector<TBytes> samples;
    for (int k = 0; k < 600; ++k)
        samples.push_back(Pattern(4 + 2 * static_cast<std::size_t>(k % 5), static_cast<uint8_t>(k)));
    const std::string bank = dir / "bank.raw";
    WriteBank(bank, samples, 8000);
    const std::string folder = dir / "out";
    const TRunResult result = RunWithFewOpenFiles({}, {"extract-all", bank, folder});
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

// Every sample of `samples` is in `folder` as "Sound N.wav", and nothing else is.
void ExpectEveryFileWritten(const std::string& folder, const std::vector<TBytes>& samples, const std::string& where)
{
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, samples.size()) << where;
    if (files != samples.size())
        return;
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_EQ(ReadBytes(folder + "/Sound " + std::to_string(k + 1) + ".wav"), CanonicalWav(samples[k], 8000))
            << where << ", sample " << k + 1;
}

// extract-all holds as many files as the limit leaves room for, down to one:
// it works under every limit replace-all works under (which holds none), and
// under a few small ones.
TEST(ExtractAllScaling, WritesEveryFileUnderEveryLimitOnOpenFilesReplaceAllWorksUnder)
{
    TTempDir dir;
    std::vector<TBytes> samples;
    for (int k = 0; k < 300; ++k)
        samples.push_back(Pattern(2 + 2 * static_cast<std::size_t>(k % 7), static_cast<uint8_t>(k * 3)));
    const std::string bank = dir / "bank.raw";
    WriteBank(bank, samples, 8000);
    const std::string edited = dir / "edited";
    ASSERT_EQ(RunWithFewOpenFiles({}, {"extract-all", bank, edited}).ExitStatus, 0);

    // The smallest limit replace-all of every file works under, looked for downwards.
    int smallest = 0;
    for (int limit = 32; limit > 0; --limit) {
        const std::string copy = dir / ("copy" + std::to_string(limit) + ".raw");
        WriteBank(copy, samples, 8000);
        if (RunWithFewOpenFiles({}, {"replace-all", copy, edited}, {}, limit).ExitStatus != 0)
            break;
        smallest = limit;
    }
    ASSERT_GT(smallest, 0) << "replace-all failed under a limit of 32";
    EXPECT_LE(smallest, 10);

    for (const int limit : {smallest, 10, 16, 32}) {
        const std::string where = "limit " + std::to_string(limit);
        const std::string folder = dir / ("out" + std::to_string(limit));
        const TRunResult result = RunWithFewOpenFiles({}, {"extract-all", bank, folder}, {}, limit);
        EXPECT_EQ(result.ExitStatus, 0) << where << ": " << result.Err;
        ExpectEveryFileWritten(folder, samples, where);
    }
}

}  // namespace

// A command looks at its bank once, told without timing, under strace: its
// path resolved once, one lock file taken, the folder listed once, and the
// index read once (extract and play read the one record they use). Timings
// are in bench/.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "bank/BankPath.h"

namespace {

// What a traced `soundbank` did with the bank.
struct TLooks {
    int Resolutions = 0;  // readlink of the bank's data file, as resolving its path makes one
    int LockFiles = 0;  // lock files opened to be made
    int Listings = 0;  // getdents64 calls that found names
    int64_t IndexBytesRead = 0;
};

TLooks LooksOf(const TTempDir& dir, const std::vector<std::string>& args)
{
    const std::string calls = dir / "calls.txt";
    std::vector<std::string> traced = {
        "-f", "-o", calls, "-e", "trace=openat,readlink,getdents64,read,pread64", SOUNDBANK_EXECUTABLE};
    traced.insert(traced.end(), args.begin(), args.end());
    TRunOptions options;
    options.Environment = {kTracedChildEnvironment};
    const TRunResult result = RunProcess("/usr/bin/strace", traced, options);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    TLooks looks;
    const std::regex indexOpened(R"re(openat\(.*b\.sdt", [^)]*\) = (\d+))re");
    const std::regex readFrom(R"re((?:pread64|read)\((\d+), .*\) = (\d+))re");
    std::map<std::string, bool> indexFds;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        looks.Resolutions += line.find("readlink(") != std::string::npos && line.find("b.raw\"") != std::string::npos;
        looks.LockFiles += line.find(".lock\", O_RDWR|O_CREAT") != std::string::npos;
        looks.Listings += line.find("getdents64(") != std::string::npos && line.find(") = 0") == std::string::npos;
        if (std::regex_search(line, match, indexOpened))
            indexFds[match[1]] = true;
        else if (line.find("close(") == std::string::npos && std::regex_search(line, match, readFrom) &&
                 indexFds[match[1]])
            looks.IndexBytesRead += std::stoll(match[2]);
        if (line.find("openat(") != std::string::npos && line.find("b.sdt") == std::string::npos) {
            // A descriptor opened for another file is no longer the index's.
            const auto equals = line.rfind("= ");
            if (equals != std::string::npos)
                indexFds[line.substr(equals + 2)] = false;
        }
    }
    return looks;
}

}  // namespace

TEST(BankLooksCli, EachCommandResolvesItsBankTakesItsLockAndListsItsFolderOnceAndReadsItsIndexOnce)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "needs strace";
    TTempDir dir;
    // An index larger than the 64 KiB ends a journal fingerprints, so that a second read would show.
    constexpr int kSamples = 10'000;
    const int64_t indexLength = int64_t(kSamples) * 20;
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(4, 50), 16000));
    const struct {
        std::vector<std::string> Args;
        int64_t MostIndexBytes;  // read from the index, all told
    } cases[] = {
        // To a device, written in place: no folder of its own to look through.
        {{"extract", dir / "b.raw", "5000", "/dev/null"}, 20},
        {{"set", dir / "b.raw", "5000", "--loop-end", "9"}, indexLength + (256 << 10)},
        {{"replace", dir / "b.raw", "5000", dir / "a.wav"}, indexLength + (256 << 10)},
        {{"delete", dir / "b.raw", std::to_string(kSamples)}, indexLength + (256 << 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        WriteBank(dir / "b.raw", std::vector<TBytes>(kSamples, Pattern(4, 1)));
        const TLooks looks = LooksOf(dir, c.Args);
        EXPECT_EQ(looks.Resolutions, 1);
        EXPECT_EQ(looks.LockFiles, 1);
        EXPECT_EQ(looks.Listings, 1);
        EXPECT_LE(looks.IndexBytesRead, c.MostIndexBytes);
        EXPECT_GE(looks.IndexBytesRead, 20);
    }
}

// Two programs at one bank at once: every change that reports success has
// done all of its work, the bank ends as some one-after-the-other order of
// the changes would leave it, and a reader sees the bank before or after a
// change, never a mix.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <iostream>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "bank/BankPath.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRate = 22050;
constexpr std::size_t kKiB = 1024;

TRunResult Soundbank(const std::vector<std::string>& args)
{
    return RunProcess(SOUNDBANK_EXECUTABLE, args);
}

// The samples of a bank, cut out of its data file by its index.
std::vector<TBytes> SamplesOf(const std::string& bank)
{
    const TBytes data = ReadBytes(bank);
    const TBytes index = ReadBytes(IndexPathOf(bank));
    std::vector<TBytes> samples;
    for (std::size_t at = 0; at + 20 <= index.size(); at += 20) {
        const auto field = [&](std::size_t k) {
            uint32_t v = 0;
            for (std::size_t b = 0; b < 4; ++b)
                v |= uint32_t{index[at + 4 * k + b]} << (8 * b);
            return static_cast<int32_t>(v);
        };
        const int32_t offset = field(0), size = field(1);
        if (offset < 0 || size < 0 || std::size_t(offset) + std::size_t(size) > data.size())
            return {};
        samples.emplace_back(data.begin() + offset, data.begin() + offset + size);
    }
    return samples;
}

class ConcurrentChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (uint8_t k = 0; k < 4; ++k)
            old.push_back(Pattern((256u + 64u * k) * kKiB, static_cast<uint8_t>(10 * k)));
        a = Pattern(300 * kKiB, 101);
        c = Pattern(200 * kKiB, 151);
        x = Pattern(100 * kKiB, 201);
        WriteBytes(dir / "a.wav", CanonicalWav(a, kRate));
        WriteBytes(dir / "c.wav", CanonicalWav(c, kRate));
        WriteBytes(dir / "x.wav", CanonicalWav(x, kRate));
        WriteBytes(dir / "old1.wav", CanonicalWav(old[0], kRate));
        fs::create_directory(dir / "edits");
        WriteBytes(dir / "edits/Sound 1.wav", CanonicalWav(a, kRate));
        WriteBytes(dir / "edits/Sound 2.wav", CanonicalWav(c, kRate));
    }

    // Runs both commands at once, `rounds` times on a fresh bank, and checks the outcome.
    void RunTogether(const std::vector<std::string>& first, const std::vector<std::string>& second,
                     const std::vector<TBytes>& expected, int rounds)
    {
        for (int round = 0; round < rounds; ++round) {
            WriteBank(bank, old, kRate);
            auto one = std::async(std::launch::async, [&] { return Soundbank(first); });
            auto two = std::async(std::launch::async, [&] { return Soundbank(second); });
            const TRunResult r1 = one.get(), r2 = two.get();
            ASSERT_EQ(r1.ExitStatus, 0) << "round " << round << ": " << r1.Err;
            ASSERT_EQ(r2.ExitStatus, 0) << "round " << round << ": " << r2.Err;
            ASSERT_TRUE(SamplesOf(bank) == expected) << "round " << round << ": a change was lost or mixed";
            const TRunResult check = Soundbank({"check", bank});
            ASSERT_EQ(check.Out, "The bank is consistent.\n") << "round " << round;
            for (const auto& entry : fs::directory_iterator(dir.Path()))
                ASSERT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
        }
        std::cout << "  " << first[0] << " + " << second[0] << ": " << rounds << " rounds, both done each time\n";
    }

    TTempDir dir;
    const std::string bank = dir / "b.raw";
    std::vector<TBytes> old;
    TBytes a, c, x;
};

}  // namespace

TEST_F(ConcurrentChange, TwoChangesAtOnceBothTakeEffect)
{
    constexpr int kRounds = 12;
    RunTogether({"replace", bank, "1", dir / "a.wav"}, {"replace", bank, "3", dir / "c.wav"},
                {a, old[1], c, old[3]}, kRounds);
    RunTogether({"replace", bank, "1", dir / "a.wav"}, {"add", bank, dir / "x.wav"},
                {a, old[1], old[2], old[3], x}, kRounds);
    RunTogether({"replace-all", bank, dir / "edits"}, {"add", bank, dir / "x.wav"},
                {a, c, old[2], old[3], x}, kRounds);
}

TEST_F(ConcurrentChange, ReadersSeeTheBankBeforeOrAfterAChangeNeverBetween)
{
    WriteBank(bank, old, kRate);
    const TBytes third = CanonicalWav(old[2], kRate);
    std::atomic<bool> writing{true};
    // Under strace each rename of the commit takes 50 ms more, which holds
    // the bank half-changed long enough for a reader that did not wait to see it.
    const bool slowRenames = StraceInstalled();
    auto writer = std::async(std::launch::async, [&] {
        int failures = 0;
        for (int round = 0; round < 16; ++round) {
            std::vector<std::string> replace = {"replace", bank, "1", dir / (round % 2 ? "old1.wav" : "a.wav")};
            const TRunResult result =
                slowRenames ? RunUnderStrace({"-e", "trace=rename,renameat,renameat2", "-e",
                                              "inject=rename,renameat,renameat2:delay_exit=50000"},
                                             SOUNDBANK_EXECUTABLE, replace)
                            : Soundbank(replace);
            failures += result.ExitStatus != 0;
        }
        writing = false;
        return failures;
    });
    int reads = 0;
    while (writing) {
        // Sample 3 keeps its audio while sample 1's length changes under it.
        const std::string out = dir / ("out" + std::to_string(reads) + ".wav");
        const TRunResult extract = Soundbank({"extract", bank, "3", out});
        ASSERT_EQ(extract.ExitStatus, 0) << extract.Err;
        ASSERT_TRUE(ReadBytes(out) == third) << "read " << reads << " saw a bank in the middle of a change";
        fs::remove(out);
        ++reads;
    }
    EXPECT_EQ(writer.get(), 0);
    std::cout << "  " << reads << " extracts during 16 replaces" << (slowRenames ? " with slowed renames" : "")
              << ", each of them whole\n";
    EXPECT_TRUE(SamplesOf(bank) == old);
}

// soundbank killed, or failed by the disk, in the middle of a change to a bank
// over 128 KiB that touches only the data file's middle (LargeBank.h): a move
// of two samples of one length, and a same-length replace while a reader holds
// the data file, which then writes copies and puts them in place. Whatever
// the next command finds, the bank must come out wholly old or wholly new,
// with nothing left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "ChildProcess.h"
#include "LargeBank.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

enum class TEnd { Killed, Failed };

struct TLargeBankCase {
    const char* Name;
    std::vector<std::string> Command;  // after "soundbank"; BANK and WAV stand for the paths
    bool UnderReader;
    std::vector<std::string> Filters;  // strace's, with FOLDER and JOURNAL standing for the paths
    TEnd End;
};

const std::vector<std::string> kBetweenTheExchanges = {"-e", "trace=renameat2", "-e",
                                                       "inject=renameat2:signal=KILL:when=2"};

const TLargeBankCase kCases[] = {
    {"move, killed between its two exchanges", {"move", "BANK", "3", "2"}, false, kBetweenTheExchanges, TEnd::Killed},
    {"move, killed as its journal goes",
     {"move", "BANK", "3", "2"},
     false,
     {"-P", "JOURNAL", "-e", "trace=unlink,unlinkat", "-e", "inject=unlink,unlinkat:signal=KILL"},
     TEnd::Killed},
    {"replace under a reader, killed between its two exchanges",
     {"replace", "BANK", "2", "WAV"},
     true,
     kBetweenTheExchanges,
     TEnd::Killed},
    // The folder's second flush: the one after the new files took their names.
    {"move, the folder's flush after the exchanges failing",
     {"move", "BANK", "3", "2"},
     false,
     {"-P", "FOLDER", "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2"},
     TEnd::Failed},
    {"replace under a reader, the folder's flush after the exchanges failing",
     {"replace", "BANK", "2", "WAV"},
     true,
     {"-P", "FOLDER", "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2"},
     TEnd::Failed},
};

std::vector<std::string> WithPaths(std::vector<std::string> words, const TTempDir& dir)
{
    for (std::string& word : words) {
        if (word == "BANK")
            word = dir / "b.raw";
        else if (word == "WAV")
            word = dir / "in.wav";
        else if (word == "FOLDER")
            word = dir.Path();
        else if (word == "JOURNAL")
            word = dir / ".b.raw.commit";
    }
    return words;
}

}  // namespace

TEST(KilledLargeBank, AChangeToTheMiddleOfALargeBankComesOutWhollyOldOrWhollyNew)
{
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    for (const TLargeBankCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const TBankSnapshot old = WriteLargeBank(dir / "b.raw");
        WriteBytes(dir / "in.wav", CanonicalWav(LargeBankReplacementAudio(), kLargeBankReplacementRate));
        const TBankSnapshot changed = c.Command[0] == "move" ? LargeBankMoved() : LargeBankReplaced();
        TRunResult run;
        {
            std::optional<TBankReader> reader;
            if (c.UnderReader) {
                reader.emplace(dir / "b.raw");
                ASSERT_TRUE(reader->Holding());
            }
            run = RunUnderStrace(WithPaths(c.Filters, dir), SOUNDBANK_EXECUTABLE, WithPaths(c.Command, dir));
        }
        if (c.End == TEnd::Killed) {
            ASSERT_EQ(run.ExitStatus, -1) << "not killed: " << run.Err;
            ASSERT_TRUE(fs::exists(dir / ".b.raw.commit")) << "killed where no journal was left";
        } else {
            ASSERT_EQ(run.ExitStatus, 1) << run.Err;
            EXPECT_NE(run.Err.find("Input/output error"), std::string::npos) << run.Err;
            EXPECT_NE(OutcomeOf(SnapshotBank(dir / "b.raw"), old, changed), TBankOutcome::Mixed)
                << "the command's own undo left one sample's rate with another's audio";
        }
        const TRunResult listed = RunProcess(SOUNDBANK_EXECUTABLE, {"list", dir / "b.raw"});
        EXPECT_EQ(listed.ExitStatus, 0) << listed.Err;
        const TBankOutcome outcome = OutcomeOf(SnapshotBank(dir / "b.raw"), old, changed);
        EXPECT_NE(outcome, TBankOutcome::Mixed) << "one sample's rate with another's audio";
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "in.wav"}));
        std::cout << "  " << c.Name << ": the bank " << NameOf(outcome) << "\n";
    }
}

#pragma once
// A bank over 128 KiB whose change touches only its middle, for the tests of
// kills and failures: four samples, 100,000 bytes at 44100 Hz, 20,000 at
// 11025 Hz, 20,000 at 22050 Hz and 100,000 at 44100 Hz, each with audio of
// its own. Moving sample 3 before sample 2, or replacing sample 2 by 20,000
// bytes at another rate, keeps the data file's length and its first and last
// 64 KiB: only the middle tells the old data file from the new one. A bank
// left with one sample's rate and the other's audio is neither.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "system/NativeFiles.h"

struct TLargeBankSample {
    TBytes Audio;
    int32_t Rate = 0;
    int32_t LoopStart = 0;
    int32_t LoopEnd = 1;
};

// The four samples, in the bank's order.
std::vector<TLargeBankSample> LargeBankSamples();
// The bank's files for these samples, back to back.
TBankSnapshot BankOf(const std::vector<TLargeBankSample>& samples);
void WriteBankOf(const std::string& dataPath, const std::vector<TLargeBankSample>& samples);

// Writes the large bank at `dataPath`; its files as written.
TBankSnapshot WriteLargeBank(const std::string& dataPath);

// The large bank with sample 3 moved before sample 2.
TBankSnapshot LargeBankMoved();

// What replaces sample 2: as long as it, at another rate, with audio of its own.
inline constexpr int32_t kLargeBankReplacementRate = 8000;
TBytes LargeBankReplacementAudio();
// The large bank with sample 2 replaced (its loop values kept).
TBankSnapshot LargeBankReplaced();

// How a bank came out: as it was, as the change leaves it, or neither.
enum class TBankOutcome { Old, New, Mixed };
TBankOutcome OutcomeOf(const TBankSnapshot& now, const TBankSnapshot& old, const TBankSnapshot& changed);
const char* NameOf(TBankOutcome outcome);
inline void PrintTo(TBankOutcome outcome, std::ostream* out)
{
    *out << NameOf(outcome);
}

// A reader of the bank, as Play and Extract are while they read: a shared
// lock on the data file (a flock; on Windows the reader's LockFileEx mark),
// through a handle of its own, until destroyed. A change in place that finds
// it writes copies of the bank's files instead.
class TBankReader {
public:
    explicit TBankReader(const std::string& dataPath);
    ~TBankReader();
    TBankReader(const TBankReader&) = delete;
    TBankReader& operator=(const TBankReader&) = delete;

    bool Holding() const { return handle_ != Native::kNoHandle; }

private:
    Native::THandle handle_ = Native::kNoHandle;
};

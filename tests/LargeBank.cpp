#include "LargeBank.h"

#include "bank/BankPath.h"

std::vector<TLargeBankSample> LargeBankSamples()
{
    return {{Pattern(100'000, 1), 44100},
            {Pattern(20'000, 50), 11025},
            {Pattern(20'000, 90), 22050},
            {Pattern(100'000, 130), 44100}};
}

TBankSnapshot BankOf(const std::vector<TLargeBankSample>& samples)
{
    TBankSnapshot bank;
    std::vector<TIndexRecord> records;
    for (const TLargeBankSample& sample : samples) {
        records.push_back({static_cast<int32_t>(bank.Data.size()), static_cast<int32_t>(sample.Audio.size()),
                           sample.Rate, sample.LoopStart, sample.LoopEnd});
        bank.Data.insert(bank.Data.end(), sample.Audio.begin(), sample.Audio.end());
    }
    bank.Index = EncodeRecords(records);
    return bank;
}

void WriteBankOf(const std::string& dataPath, const std::vector<TLargeBankSample>& samples)
{
    const TBankSnapshot bank = BankOf(samples);
    WriteBytes(dataPath, bank.Data);
    WriteBytes(IndexPathOf(dataPath), bank.Index);
}

TBankSnapshot WriteLargeBank(const std::string& dataPath)
{
    WriteBankOf(dataPath, LargeBankSamples());
    return BankOf(LargeBankSamples());
}

TBankSnapshot LargeBankMoved()
{
    std::vector<TLargeBankSample> samples = LargeBankSamples();
    std::swap(samples[1], samples[2]);
    return BankOf(samples);
}

TBytes LargeBankReplacementAudio()
{
    return Pattern(20'000, 170);
}

TBankSnapshot LargeBankReplaced()
{
    std::vector<TLargeBankSample> samples = LargeBankSamples();
    samples[1].Audio = LargeBankReplacementAudio();
    samples[1].Rate = kLargeBankReplacementRate;
    return BankOf(samples);
}

TBankOutcome OutcomeOf(const TBankSnapshot& now, const TBankSnapshot& old, const TBankSnapshot& changed)
{
    if (now == old)
        return TBankOutcome::Old;
    if (now == changed)
        return TBankOutcome::New;
    return TBankOutcome::Mixed;
}

const char* NameOf(TBankOutcome outcome)
{
    switch (outcome) {
    case TBankOutcome::Old:
        return "old";
    case TBankOutcome::New:
        return "new";
    case TBankOutcome::Mixed:
        return "mixed";
    }
    return "";
}

TBankReader::TBankReader(const std::string& dataPath)
{
    if (Native::Open(dataPath, Native::TOpenRequest{}, handle_) != 0) {
        handle_ = Native::kNoHandle;
        return;
    }
    if (Native::TryLock(handle_, Native::TLockKind::Shared) != 0) {
        Native::Close(handle_);
        handle_ = Native::kNoHandle;
    }
}

TBankReader::~TBankReader()
{
    if (handle_ != Native::kNoHandle)
        Native::Close(handle_);
}

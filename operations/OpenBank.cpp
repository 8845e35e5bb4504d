#include "operations/OpenBank.h"

#include "operations/BankLimits.h"
#include "operations/NoSuchSample.h"
#include "operations/StaleBank.h"
#include "transactions/BankTransaction.h"
#include "transactions/ReaderShare.h"

#include <optional>

namespace {

TFile OpenIndexOf(const TBankFiles& files)
{
    return TFile::OpenExisting(files.IndexPath(), TFileAccess::ReadOnly);
}

TOpenSample OpenDataFor(const TBankFiles& files, const TIndexRecord& record)
{
    TOpenSample sample{record, TFile::OpenExisting(files.DataPath(), TFileAccess::ReadOnly),
                       {files.DataPath(), files.IndexPath()}};
    // Read after the lock goes, so no change may write into it in place meanwhile.
    ShareForReading(sample.Data, files);
    sample.DataSize = sample.Data.Size();
    CheckSampleInside(record, sample.DataSize, 0, files.DataPath());
    return sample;
}

}  // namespace

std::vector<TIndexRecord> LoadBankRecords(const std::string& dataPath)
{
    std::vector<TIndexRecord> records;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        TFile index = OpenIndexOf(files);
        records = ReadIndexRecords(index, TPartialRecord::Fail);
    });
    return records;
}

TIndexSnapshot OpenBankIndex(const std::string& dataPath)
{
    std::optional<TIndexSnapshot> index;
    ReadBank(dataPath, [&](const TBankFiles& files) { index.emplace(OpenIndexOf(files)); });
    return std::move(*index);
}

int64_t CountBankSamples(const std::string& dataPath)
{
    int64_t count = 0;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        TFile index = OpenIndexOf(files);
        const int64_t length = index.Size();
        if (length % int64_t(kIndexRecordSize) != 0)
            throw TIoError(IoCode::ReadBeyondEnd, index.Path());
        count = length / int64_t(kIndexRecordSize);
    });
    return count;
}

TOpenSample OpenSample(const std::string& dataPath, int row, const TIndexRecord* expected,
                       const TSampleStep& sampleStep)
{
    std::optional<TOpenSample> sample;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        TFile index = OpenIndexOf(files);
        const std::optional<TIndexRecord> record = ReadIndexRecordAt(index, row);
        if (expected && record != *expected)
            throw TStaleBankError();
        if (!record)
            throw TNoSuchSampleError(row, index.Size() / int64_t(kIndexRecordSize));
        const auto open = [&] { sample = OpenDataFor(files, *record); };
        if (sampleStep)
            sampleStep(row, open);
        else
            open();
    });
    return std::move(*sample);
}

TOpenSample OpenAllSamples(const std::string& dataPath, TFile& index, int64_t& count)
{
    std::optional<TOpenSample> sample;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        index = OpenIndexOf(files);
        const int64_t length = index.Size();
        if (length % int64_t(kIndexRecordSize) != 0)
            throw TIoError(IoCode::ReadBeyondEnd, index.Path());
        count = length / int64_t(kIndexRecordSize);
        ShareForReading(index, files);
        sample = OpenDataFor(files, {});
    });
    return std::move(*sample);
}

#include "support/SampleAt.h"

#include <optional>

#include "operations/BankLimits.h"
#include "transactions/BankTransaction.h"
#include "transactions/ReaderShare.h"

TOpenSample OpenSampleAt(const std::string& dataPath, const TIndexRecord& record)
{
    std::optional<TOpenSample> sample;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        sample.emplace(TOpenSample{record,
                                   TFile::OpenExisting(files.DataPath(), TFileAccess::ReadOnly),
                                   {files.DataPath(), files.IndexPath()}});
        ShareForReading(sample->Data, files);
        sample->DataSize = sample->Data.Size();
        CheckSampleInside(record, sample->DataSize, 0, files.DataPath());
    });
    return std::move(*sample);
}

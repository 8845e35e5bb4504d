#include "operations/BankLimits.h"

#include <string>

#include "bank/BankError.h"

void CheckSampleInside(const TIndexRecord& record, int64_t dataSize, int sampleNumber, const std::string& dataPath)
{
    if (record.Offset < 0 || record.Size < 0)
        throw TBankError({.Kind = TMessageKind::NegativeSample, .Paths = {dataPath}, .Numbers = {sampleNumber}});
    if (int64_t(record.Offset) + record.Size > dataSize)
        throw TIoError(IoCode::ReadBeyondEnd, dataPath);
}

void CheckDataFileLimit(int64_t newDataSize)
{
    if (newDataSize > kMaxDataFileSize)
        throw TBankError({.Kind = TMessageKind::DataFileOutgrown, .Numbers = {kMaxDataFileSize}});
}

#include "operations/BankLimits.h"

#include <string>

#include "bank/BankError.h"

void CheckSampleInside(const TIndexRecord& record, int64_t dataSize, int sampleNumber, const std::string& dataPath)
{
    if (record.Offset < 0 || record.Size < 0) {
        const std::string sample = sampleNumber > 0 ? "Sample " + std::to_string(sampleNumber) : "The sample";
        throw TBankError(sample + " has a negative offset or size");
    }
    if (int64_t(record.Offset) + record.Size > dataSize)
        throw TIoError(IoCode::ReadBeyondEnd, dataPath);
}

void CheckDataFileLimit(int64_t newDataSize)
{
    if (newDataSize > kMaxDataFileSize)
        throw TBankError("The bank's data file would grow past its limit of 2147483647 bytes");
}

// Feeds arbitrary index files to the code that reads them and judges them.
//
// The input is 4 bytes that place the end of the data file (a signed
// little-endian distance from the end of the last record; missing bytes
// count as 0) followed by the index file's bytes.
// The index goes through a memory file and ReadIndexRecords as Load reads it, its
// rows through the sample table, and every record through CheckSampleInside
// and FindBankProblems against that length.
//
// Besides the sanitizers' checks it traps when a whole index does not read
// back record for record, a partial one does not fail with "Read beyond end
// of file", the table changes a value, CheckSampleInside disagrees with
// plain arithmetic, or FindBankProblems calls a bank consistent that is not
// laid out back to back in whole 16-bit samples at positive rates (or the
// other way round).

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "bank/IndexRecord.h"
#include "bank/LittleEndian.h"
#include "operations/BankLimits.h"
#include "operations/CheckBank.h"
#include "operations/SampleTable.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The index bytes as a file opened by path, as Load opens the index, without a disk.
// One memory file serves every input: making a new one each time would cost
// more than the reading under test.
std::string AsMemoryFile(const uint8_t* data, std::size_t size)
{
    static const int fd = ::memfd_create("index", MFD_CLOEXEC);
    Require(fd >= 0 && ::ftruncate(fd, 0) == 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        Require(n > 0);
        done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

std::vector<TIndexRecord> ReadThroughAFile(const uint8_t* index, std::size_t size)
{
    const std::string path = AsMemoryFile(index, size);
    try {
        TFile file = TFile::OpenExisting(path, TFileAccess::ReadOnly);
        const std::vector<TIndexRecord> records = ReadIndexRecords(file, TPartialRecord::Fail);
        Require(size % kIndexRecordSize == 0);
        return records;
    } catch (const TIoError& error) {
        Require(size % kIndexRecordSize != 0 && error.Code() == IoCode::ReadBeyondEnd);
        return {};
    }
}

void CheckRecordsReadBack(const std::vector<TIndexRecord>& records, const uint8_t* index)
{
    uint8_t encoded[kIndexRecordSize];
    for (std::size_t k = 0; k < records.size(); ++k) {
        EncodeIndexRecord(records[k], encoded);
        for (std::size_t i = 0; i < kIndexRecordSize; ++i)
            Require(encoded[i] == index[k * kIndexRecordSize + i]);
    }
}

void CheckTableKeepsEveryValue(const std::vector<TIndexRecord>& records)
{
    TSampleTable table;
    table.AddRecords(records);
    Require(table.Records() == records);
    for (int k = 0; k < table.Count(); ++k) {
        Require(table.GetColumn(k, ColSize) == records[k].Size);
        Require(table.GetColumn(k, ColOffset) == records[k].Offset);
        Require(table.CaptionOf(k) == "Sound " + std::to_string(k + 1) + ".wav");
    }
}

void CheckSamplesAgainstData(const std::vector<TIndexRecord>& records, int64_t dataSize)
{
    for (std::size_t k = 0; k < records.size(); ++k) {
        const TIndexRecord& r = records[k];
        const bool negative = r.Offset < 0 || r.Size < 0;
        const bool pastEnd = int64_t(r.Offset) + int64_t(r.Size) > dataSize;
        try {
            CheckSampleInside(r, dataSize, static_cast<int>(k + 1));
            Require(!negative && !pastEnd);
        } catch (const TIoError& error) {
            Require(!negative && pastEnd && error.Code() == IoCode::ReadBeyondEnd);
        } catch (const TBankError&) {
            Require(negative);
        }
    }
}

void CheckBankJudgement(int64_t indexSize, const std::vector<TIndexRecord>& records, int64_t dataSize)
{
    bool consistent = indexSize % int64_t(kIndexRecordSize) == 0 && dataSize <= kMaxDataFileSize;
    int64_t end = 0;
    for (const TIndexRecord& r : records) {
        consistent = consistent && r.Offset == end && r.Size >= 0 && r.Size % 2 == 0 && r.SampleRate > 0;
        end = int64_t(r.Offset) + r.Size;
    }
    consistent = consistent && end == dataSize;
    const std::vector<TBankProblem> problems = FindBankProblems(indexSize, records, dataSize);
    Require(problems.empty() == consistent);
    for (const TBankProblem& problem : problems)
        Require(!problem.Text.empty() && problem.SampleNumber >= 0 &&
                problem.SampleNumber <= static_cast<int>(records.size()));
}

// The data file's length: where the last record ends, moved by a signed
// amount, so that small changes to the input stay near a consistent bank.
int64_t DataSizeFor(const std::vector<TIndexRecord>& records, int32_t delta)
{
    const int64_t end = records.empty() ? 0 : int64_t(records.back().Offset) + records.back().Size;
    return std::max<int64_t>(0, end + delta);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    uint8_t header[4] = {};
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        header[i] = data[i];
    const uint8_t* index = size > 4 ? data + 4 : data;
    const std::size_t indexSize = size > 4 ? size - 4 : 0;

    std::vector<TIndexRecord> whole(indexSize / kIndexRecordSize);
    for (std::size_t k = 0; k < whole.size(); ++k)
        whole[k] = DecodeIndexRecord(index + k * kIndexRecordSize);
    const int64_t dataSize = DataSizeFor(whole, static_cast<int32_t>(GetLE32(header)));

    const std::vector<TIndexRecord> records = ReadThroughAFile(index, indexSize);
    CheckRecordsReadBack(records, index);
    CheckTableKeepsEveryValue(records);
    CheckSamplesAgainstData(records, dataSize);
    // The judgement also of a partial index's whole records.
    CheckBankJudgement(static_cast<int64_t>(indexSize), whole, dataSize);
    return 0;
}

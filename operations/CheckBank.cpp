/*
 * Walks a bank's index records in order and collects a readable problem for each rule of the
 * layout they break. One template does the judging; its two callers differ only in where records
 * come from, a vector in memory or an index file read in blocks. Whole-file lengths are judged
 * first, then each record against the end of the last usable one, and finally the bytes that no
 * sample reaches. Problems are returned as data, while failures to open or read a file pass
 * through as exceptions.
 */
#include "operations/CheckBank.h"

#include <algorithm>
#include <optional>

#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "transactions/BankTransaction.h"

namespace {

std::string Bytes(int64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string Byte(int64_t position)
{
    return "byte " + std::to_string(position);
}

// Where a sample with usable values ends, and which sample that is.
struct TPlacedEnd {
    // Kept with the end because it need not be the current number minus one: samples with a
    // negative offset or size are skipped.
    int SampleNumber;
    int64_t End;
};

// The problems of the records that `forEachRecord` hands over one by one, in
// index order, so that a million of them need not be held at once.
template <typename ForEachRecord>
std::vector<TBankProblem> ProblemsOf(int64_t indexSize, ForEachRecord forEachRecord, int64_t dataSize)
{
    std::vector<TBankProblem> problems;
    // An empty index leaves no remainder, so it is no problem in itself.
    const int64_t strayIndexBytes = indexSize % int64_t(kIndexRecordSize);
    if (strayIndexBytes != 0)
        problems.push_back({0, "index file is " + Bytes(indexSize) + " long, not a multiple of " +
                                   std::to_string(kIndexRecordSize) + ": its last " + Bytes(strayIndexBytes) +
                                   " are not a whole record"});
    if (dataSize > kMaxDataFileSize)
        problems.push_back({0, "data file is " + Bytes(dataSize) + " long, more than the " +
                                   std::to_string(kMaxDataFileSize) + " a bank can address"});

    // Stays empty until the first sample with usable values, which is the one measured against
    // byte 0 even if its number is not 1.
    std::optional<TPlacedEnd> previous;
    int64_t furthestEnd = 0;
    int number = 0;
    forEachRecord([&](const TIndexRecord& record) {
        // Counted before any check, so skipped samples still use up their number and later ones
        // are named correctly.
        ++number;
        if (record.SampleRate <= 0)
            problems.push_back({number, "rate " + std::to_string(record.SampleRate) + " Hz is not positive"});
        if (record.Offset < 0 || record.Size < 0) {
            // Such a sample describes no bytes: there is nothing to place.
            if (record.Offset < 0)
                problems.push_back({number, "offset " + std::to_string(record.Offset) + " is negative"});
            if (record.Size < 0)
                problems.push_back({number, "size " + std::to_string(record.Size) + " is negative"});
            return;
        }
        const int64_t start = record.Offset;
        // The sum is made in 64 bits, so a large offset plus a large size cannot wrap round and
        // slip under dataSize.
        const int64_t end = start + record.Size;
        // Samples are 16-bit: a stray byte is no sound, and an odd start
        // leaves the sample misaligned for readers that step in whole samples.
        if (record.Offset % 2 != 0)
            problems.push_back({number, "starts at odd " + Byte(start) + ", not on a 16-bit sample boundary"});
        if (record.Size % 2 != 0)
            problems.push_back({number, "size " + std::to_string(record.Size) + " is odd, not a whole number of "
                                        "16-bit samples"});
        if (!previous) {
            if (start > 0)
                problems.push_back({number, "starts at " + Byte(start) + ", not at byte 0 (a gap of " +
                                                Bytes(start) + " before it)"});
        } else if (start > previous->End) {
            problems.push_back({number, "starts at " + Byte(start) + ", " + Bytes(start - previous->End) +
                                            " after the end of sample " + std::to_string(previous->SampleNumber) +
                                            " at " + Byte(previous->End) + " (a gap)"});
        } else if (start < previous->End) {
            problems.push_back({number, "starts at " + Byte(start) + ", before the end of sample " +
                                            std::to_string(previous->SampleNumber) + " at " + Byte(previous->End) +
                                            " (overlapping or out of order)"});
        }
        if (end > dataSize)
            problems.push_back({number, "ends at " + Byte(end) + ", past the end of the data file at " +
                                            Byte(dataSize)});
        // Moves on even after a misplaced sample. With samples of 100 bytes at 0, 150 and 250,
        // only sample 2 is reported, as sample 3 starts right where sample 2 ends.
        previous = TPlacedEnd{number, end};
        // Not the same as the previous end when samples are out of order: with sample 1 at 100-200
        // and sample 2 at 0-100, the previous end is 100, but bytes up to 200 are in use.
        furthestEnd = std::max(furthestEnd, end);
    });

    // With no usable sample furthestEnd is still 0, so the whole data file counts as belonging to
    // none.
    if (dataSize > furthestEnd) {
        if (!previous)
            problems.push_back({0, "data file has " + Bytes(dataSize) +
                                       (dataSize == 1 ? " that belongs" : " that belong") + " to no sample"});
        else
            problems.push_back({0, "data file has " + Bytes(dataSize - furthestEnd) +
                                       " after the end of the last sample at " + Byte(furthestEnd)});
    }
    return problems;
}

}  // namespace

std::vector<TBankProblem> FindBankProblems(int64_t indexSize, const std::vector<TIndexRecord>& records,
                                           int64_t dataSize)
{
    return ProblemsOf(
        indexSize,
        [&](const auto& check) {
            for (const TIndexRecord& record : records)
                check(record);
        },
        dataSize);
}

std::vector<TBankProblem> CheckBank(const std::string& dataPath)
{
    std::vector<TBankProblem> problems;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        TFile index = TFile::OpenExisting(files.IndexPath(), TFileAccess::ReadOnly);
        TFile data = TFile::OpenExisting(files.DataPath(), TFileAccess::ReadOnly);
        // The raw length is needed because the walk below ignores a partial last record; only this
        // size lets ProblemsOf report it.
        const int64_t indexSize = index.Size();
        const int64_t dataSize = data.Size();
        // Only the data file's length matters to the checks, so it can close before the index is
        // read.
        data.Close();
        // Checked as read, block by block: a million records are never held at once.
        problems = ProblemsOf(
            indexSize,
            [&](const auto& check) { ForEachIndexRecord(index, TPartialRecord::Ignore, [](std::size_t) {}, check); },
            dataSize);
        index.Close();
    });
    return problems;
}

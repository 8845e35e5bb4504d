#include "operations/CheckBank.h"

#include <algorithm>
#include <optional>
#include <span>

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

// The problems of a bank whose records are handed over in index order, a
// span at a time, so that a million of them need not be held at once. A run
// of records laid out as they should be (the common case, and all of a
// consistent bank) is passed over by one tight loop; only a run holding a
// problem is looked at record by record, to say what is wrong where.
class TBankChecker {
public:
    TBankChecker(int64_t indexSize, int64_t dataSize) : dataSize_(dataSize)
    {
        const int64_t strayIndexBytes = indexSize % int64_t(kIndexRecordSize);
        if (strayIndexBytes != 0)
            problems_.push_back({0, "index file is " + Bytes(indexSize) + " long, not a multiple of " +
                                        std::to_string(kIndexRecordSize) + ": its last " + Bytes(strayIndexBytes) +
                                        " are not a whole record"});
        if (dataSize > kMaxDataFileSize)
            problems_.push_back({0, "data file is " + Bytes(dataSize) + " long, more than the " +
                                        std::to_string(kMaxDataFileSize) + " a bank can address"});
    }

    void Check(std::span<const TIndexRecord> records)
    {
        while (!records.empty()) {
            const std::span<const TIndexRecord> run = records.first(std::min(records.size(), kRunLength));
            if (!PassRunInPlace(run))
                for (const TIndexRecord& record : run)
                    CheckRecord(record);
            records = records.subspan(run.size());
        }
    }

    std::vector<TBankProblem> Finish()
    {
        if (dataSize_ > furthestEnd_) {
            if (!previous_)
                problems_.push_back({0, "data file has " + Bytes(dataSize_) +
                                            (dataSize_ == 1 ? " that belongs" : " that belong") + " to no sample"});
            else
                problems_.push_back({0, "data file has " + Bytes(dataSize_ - furthestEnd_) +
                                            " after the end of the last sample at " + Byte(furthestEnd_)});
        }
        return std::move(problems_);
    }

private:
    // Short enough that a problem costs little detail work, long enough that
    // the loop runs at full speed.
    static constexpr std::size_t kRunLength = 1024;

    // Whether every record of `run` is one CheckRecord finds nothing wrong
    // with: a positive rate, an even size at an even offset, starting where
    // the sample before it ends (or at byte 0), and ending inside the data
    // file. Then the run is counted as CheckRecord would count it.
    bool PassRunInPlace(std::span<const TIndexRecord> run)
    {
        int64_t end = previous_ ? previous_->End : 0;
        uint32_t wrong = 0;
        for (const TIndexRecord& record : run) {
            wrong |= uint32_t(record.SampleRate <= 0) | uint32_t(record.Size < 0) |
                     uint32_t((record.Offset | record.Size) & 1) | uint32_t(int64_t(record.Offset) != end);
            end = int64_t(record.Offset) + record.Size;
        }
        // The sizes are not negative, so the last end is the furthest.
        if (wrong != 0 || end > dataSize_)
            return false;
        number_ += static_cast<int>(run.size());
        previous_ = TPlacedEnd{number_, end};
        furthestEnd_ = std::max(furthestEnd_, end);
        return true;
    }

    void CheckRecord(const TIndexRecord& record)
    {
        const int number = ++number_;
        if (record.SampleRate <= 0)
            problems_.push_back({number, "rate " + std::to_string(record.SampleRate) + " Hz is not positive"});
        if (record.Offset < 0 || record.Size < 0) {
            // Such a sample describes no bytes: there is nothing to place.
            if (record.Offset < 0)
                problems_.push_back({number, "offset " + std::to_string(record.Offset) + " is negative"});
            if (record.Size < 0)
                problems_.push_back({number, "size " + std::to_string(record.Size) + " is negative"});
            return;
        }
        const int64_t start = record.Offset;
        const int64_t end = start + record.Size;
        // Samples are 16-bit: a stray byte is no sound, and an odd start
        // leaves the sample misaligned for readers that step in whole samples.
        if (record.Offset % 2 != 0)
            problems_.push_back({number, "starts at odd " + Byte(start) + ", not on a 16-bit sample boundary"});
        if (record.Size % 2 != 0)
            problems_.push_back({number, "size " + std::to_string(record.Size) + " is odd, not a whole number of "
                                         "16-bit samples"});
        if (!previous_) {
            if (start > 0)
                problems_.push_back({number, "starts at " + Byte(start) + ", not at byte 0 (a gap of " +
                                                 Bytes(start) + " before it)"});
        } else if (start > previous_->End) {
            problems_.push_back({number, "starts at " + Byte(start) + ", " + Bytes(start - previous_->End) +
                                             " after the end of sample " + std::to_string(previous_->SampleNumber) +
                                             " at " + Byte(previous_->End) + " (a gap)"});
        } else if (start < previous_->End) {
            problems_.push_back({number, "starts at " + Byte(start) + ", before the end of sample " +
                                             std::to_string(previous_->SampleNumber) + " at " +
                                             Byte(previous_->End) + " (overlapping or out of order)"});
        }
        if (end > dataSize_)
            problems_.push_back({number, "ends at " + Byte(end) + ", past the end of the data file at " +
                                             Byte(dataSize_)});
        previous_ = TPlacedEnd{number, end};
        furthestEnd_ = std::max(furthestEnd_, end);
    }

    int64_t dataSize_;
    std::vector<TBankProblem> problems_;
    std::optional<TPlacedEnd> previous_;
    int64_t furthestEnd_ = 0;
    int number_ = 0;
};

}  // namespace

std::vector<TBankProblem> FindBankProblems(int64_t indexSize, const std::vector<TIndexRecord>& records,
                                           int64_t dataSize)
{
    TBankChecker checker(indexSize, dataSize);
    checker.Check(records);
    return checker.Finish();
}

std::vector<TBankProblem> CheckBank(const std::string& dataPath)
{
    std::vector<TBankProblem> problems;
    ReadBank(dataPath, [&](const TBankFiles& files) {
        TFile index = TFile::OpenExisting(files.IndexPath(), TFileAccess::ReadOnly);
        TFile data = TFile::OpenExisting(files.DataPath(), TFileAccess::ReadOnly);
        const int64_t indexSize = index.Size();
        const int64_t dataSize = data.Size();
        data.Close();
        // Checked as read, block by block: a million records are never held at once.
        TBankChecker checker(indexSize, dataSize);
        ForEachIndexBlock(index, TPartialRecord::Ignore, [](std::size_t) {},
                          [&](std::span<const TIndexRecord> records) { checker.Check(records); });
        index.Close();
        problems = checker.Finish();
    });
    return problems;
}

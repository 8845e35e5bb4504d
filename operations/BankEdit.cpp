#include "operations/BankEdit.h"

#include "bank/BankError.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ImportedSample.h"
#include "operations/StaleBank.h"
#include "transactions/SafeRewrite.h"

TBankEdit::TBankEdit(const std::string& dataPath, const std::vector<TIndexRecord>* expected,
                     IBeforeImageKeeper* keeper)
    : change_(dataPath, keeper), index_(change_.OpenIndex()), data_(change_.OpenData()),
      records_(ReadIndexRecords(index_, TPartialRecord::Fail)), dataSize_(data_.Size())
{
    if (expected)
        RequireUnchanged(records_, *expected);
}

void TBankEdit::RequireSample(int row, std::string_view verb) const
{
    if (row < 0 || row >= Count())
        throw TBankError("There is no sample " + std::to_string(int64_t(row) + 1) + " to " + std::string(verb));
}

bool TBankEdit::BackToBack() const
{
    int64_t running = 0;
    for (const TIndexRecord& record : records_) {
        if (record.Offset != running || record.Size < 0)
            return false;
        running += record.Size;
    }
    return running == dataSize_;
}

std::vector<TIndexRecord> TBankEdit::Rewrite(const std::vector<TRewrittenSample>& samples,
                                             const TOperationProgress& progress)
{
    std::vector<TIndexRecord> records;
    records.reserve(samples.size());
    int64_t total = 0;
    for (const TRewrittenSample& sample : samples) {
        TIndexRecord record = sample.Record;
        if (sample.Sound) {
            record = RecordForSound(*sample.Sound, 0);
        } else {
            const TIndexRecord& old = records_.at(static_cast<std::size_t>(sample.OldRow));
            CheckSampleInside(old, dataSize_, sample.OldRow + 1, Files().DataPath());
            record.Size = old.Size;
        }
        CheckDataFileLimit(total + record.Size);
        record.Offset = static_cast<int32_t>(total);
        total += record.Size;
        records.push_back(record);
    }

    TReplacement newData(Files().DataPath());
    TReplacement newIndex(Files().IndexPath());
    // Its whole length is known: its room is set aside at once rather than found block by block.
    newData.File().Reserve(total);
    int64_t base = 0;
    const auto report = [&](int64_t done) {
        if (progress)
            progress(base + done, total);
    };
    for (const TRewrittenSample& sample : samples) {
        if (sample.Sound) {
            sample.Sound->CopyTo(newData.File(), report);
            sample.Sound->Close();
            base += sample.Sound->Size();
        } else {
            const TIndexRecord& old = records_[static_cast<std::size_t>(sample.OldRow)];
            CopyBytes(data_, old.Offset, newData.File(), old.Size, report);
            base += old.Size;
        }
    }
    WriteIndexRecords(newIndex.File(), records);
    data_.Close();
    index_.Close();
    CommitRewrite(change_, {&newData, &newIndex});
    records_ = records;
    return records;
}

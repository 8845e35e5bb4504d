#include "operations/SetSampleValues.h"

#include "bank/IndexFile.h"
#include "operations/BankEdit.h"
#include "transactions/InPlaceChange.h"

std::vector<TIndexRecord> SetSampleValues(const std::string& dataPath, int row, const TSampleSettings& settings,
                                          const std::vector<TIndexRecord>* expected, IBeforeImageKeeper* keeper)
{
    TBankEdit edit(dataPath, expected, keeper);
    edit.RequireSample(row, "change");
    std::vector<TIndexRecord> records = edit.Records();
    const auto at = static_cast<std::size_t>(row);
    records[at] = settings.AppliedTo(records[at]);
    if (!edit.BackToBack()) {
        std::vector<TRewrittenSample> samples;
        for (int k = 0; k < edit.Count(); ++k)
            samples.push_back({k, nullptr, records[static_cast<std::size_t>(k)]});
        return edit.Rewrite(samples);
    }
    const int64_t indexLength = edit.Index().Size();
    const int64_t dataLength = edit.Data().Size();
    const TByteRange record{int64_t(row) * int64_t(kIndexRecordSize), int64_t(kIndexRecordSize)};
    // The data file is named with nothing to write, so that the change (and
    // an undo history's step) covers the bank as a whole.
    TInPlaceChange change(edit.Change(), {{&edit.Data(), dataLength, dataLength, {}},
                                         {&edit.Index(), indexLength, indexLength, {record}}});
    change.File(1).Seek(record.Offset);
    WriteIndexRecords(change.File(1), {&records[at], 1});
    change.Commit();
    return records;
}

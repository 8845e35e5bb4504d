#include "operations/SetSampleValues.h"

#include "bank/IndexFile.h"
#include "operations/BankEdit.h"
#include "operations/NoSuchSample.h"
#include "transactions/InPlaceChange.h"

namespace {

// Writes the record alone, where it lies in the index.
void WriteRecordInPlace(TBankEdit& edit, int row, const TIndexRecord& record)
{
    const int64_t indexLength = edit.Index().Size();
    const int64_t dataLength = edit.Data().Size();
    const TByteRange place{int64_t(row) * int64_t(kIndexRecordSize), int64_t(kIndexRecordSize)};
    // The data file is named with nothing to write, so that the change (and
    // an undo history's step) covers the bank as a whole.
    TInPlaceChange change(
        edit.Change(),
        {{&edit.Data(), dataLength, dataLength, {}}, {&edit.Index(), indexLength, indexLength, {place}}});
    change.File(1).Seek(place.Offset);
    WriteIndexRecords(change.File(1), {&record, 1});
    change.Commit();
}

}  // namespace

std::vector<TIndexRecord> SetSampleValues(const TChangeRequest& request)
{
    const int row = request.Rows.at(0);
    const TSampleSettings& settings = request.Values;
    TBankEdit edit(request.Bank, request.Expected, request.Keeper);
    RequireSampleRow(row, edit.Count());
    if (!edit.BackToBack()) {
        std::vector<TRewriteStep> steps;
        AddRun(steps, 0, row);
        steps.push_back(TRewriteStep::Run(row, 1, settings));
        AddRun(steps, row + 1, edit.Count());
        return edit.Rewrite(steps);
    }
    const TIndexRecord record = settings.AppliedTo(edit.RecordAt(row));
    WriteRecordInPlace(edit, row, record);
    return edit.Shown([&](std::vector<TIndexRecord>& records) { records[static_cast<std::size_t>(row)] = record; });
}

#include "operations/DeleteSamples.h"

#include "bank/BankError.h"
#include "operations/BankEdit.h"
#include "operations/SampleTable.h"
#include "transactions/InPlaceChange.h"

namespace {

// Cuts both files after the sample at `keep` rows: nothing is copied.
std::vector<TIndexRecord> CutOffEnd(TBankEdit& edit, int keep)
{
    const std::vector<TIndexRecord>& records = edit.Records();
    const int64_t oldData = edit.Data().Size();
    const int64_t oldIndex = edit.Index().Size();
    const auto kept = static_cast<std::size_t>(keep);
    const int64_t newData = kept == 0 ? 0 : int64_t(records[kept - 1].Offset) + records[kept - 1].Size;
    const int64_t newIndex = int64_t(keep) * int64_t(kIndexRecordSize);
    const auto target = [](TFile& file, int64_t oldLength, int64_t newLength) {
        TInPlaceTarget cut{&file, oldLength, newLength, {}};
        if (newLength < oldLength)
            cut.Regions.push_back({newLength, oldLength - newLength});
        return cut;
    };
    TInPlaceChange change(edit.Change(),
                          {target(edit.Data(), oldData, newData), target(edit.Index(), oldIndex, newIndex)});
    change.File(0).Truncate(newData);
    change.File(1).Truncate(newIndex);
    change.Commit();
    return {records.begin(), records.begin() + keep};
}

}  // namespace

std::vector<TIndexRecord> DeleteSamples(const std::string& dataPath, const std::set<int>& rows,
                                        const std::vector<TIndexRecord>* expected, const TOperationProgress& progress,
                                        IBeforeImageKeeper* keeper)
{
    TBankEdit edit(dataPath, expected, keeper);
    for (const int row : rows)
        edit.RequireSample(row, "delete");
    if (rows.empty())
        return edit.Records();
    const int firstDeleted = *rows.begin();
    const bool onlyTheEnd = *rows.rbegin() - firstDeleted + 1 == static_cast<int>(rows.size()) &&
                            *rows.rbegin() == edit.Count() - 1;
    if (onlyTheEnd && edit.BackToBack())
        return CutOffEnd(edit, firstDeleted);
    std::vector<TRewrittenSample> kept;
    for (int row = 0; row < edit.Count(); ++row)
        if (!rows.contains(row))
            kept.push_back(edit.Kept(row));
    return edit.Rewrite(kept, progress);
}

std::string DeleteQuestion(int sampleNumber, int sampleCount)
{
    std::string question = "Delete " + SampleCaption(sampleNumber) + "?";
    const int next = sampleNumber + 1;
    if (next == sampleCount)
        question += " Sound " + std::to_string(next) + " becomes " + std::to_string(sampleNumber) + ".";
    else if (next < sampleCount)
        question += " Sounds " + std::to_string(next) + "-" + std::to_string(sampleCount) + " become " +
                    std::to_string(sampleNumber) + "-" + std::to_string(sampleCount - 1) + ".";
    return question;
}

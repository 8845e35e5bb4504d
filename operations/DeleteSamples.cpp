#include "operations/DeleteSamples.h"

#include <set>

#include "bank/BankError.h"
#include "bank/IndexRecord.h"
#include "operations/BankEdit.h"
#include "operations/NoSuchSample.h"
#include "transactions/InPlaceChange.h"

namespace {

// Cuts both files after the first `keep` samples: nothing is copied.
std::vector<TIndexRecord> CutOffEnd(TBankEdit& edit, int keep)
{
    const int64_t oldData = edit.Data().Size();
    const int64_t oldIndex = edit.Index().Size();
    int64_t newData = 0;
    if (keep > 0) {
        const TIndexRecord last = edit.RecordAt(keep - 1);
        newData = int64_t(last.Offset) + last.Size;
    }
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
    return edit.Shown([&](std::vector<TIndexRecord>& records) { records.resize(static_cast<std::size_t>(keep)); });
}

// The samples between the deleted rows, in order.
std::vector<TRewriteStep> KeptRuns(const std::set<int>& rows, int64_t count)
{
    std::vector<TRewriteStep> steps;
    int64_t first = 0;
    for (const int row : rows) {
        AddRun(steps, first, row);
        first = row + 1;
    }
    AddRun(steps, first, count);
    return steps;
}

}  // namespace

std::vector<TIndexRecord> DeleteSamples(const TChangeRequest& request)
{
    const std::set<int> rows(request.Rows.begin(), request.Rows.end());
    TBankEdit edit(request.Bank, request.Expected, request.Keeper);
    for (const int row : rows)
        RequireSampleRow(row, edit.Count());
    if (rows.empty())
        return edit.Shown([](auto&) {});
    const int firstDeleted = *rows.begin();
    const bool onlyTheEnd = *rows.rbegin() - firstDeleted + 1 == static_cast<int>(rows.size()) &&
                            *rows.rbegin() == edit.Count() - 1;
    if (onlyTheEnd && edit.BackToBack())
        return CutOffEnd(edit, firstDeleted);
    return edit.Rewrite(KeptRuns(rows, edit.Count()), request.Progress);
}

std::string EnglishText(const TDeleteQuestion& question)
{
    const int number = question.SampleNumber;
    const int count = question.SampleCount;
    const auto text = [](int value) { return std::to_string(value); };
    if (number + 1 > count)
        return WithParts("Delete Sound %1.wav?", {text(number)});
    if (number + 1 == count)
        return WithParts("Delete Sound %1.wav? Sound %2 becomes %3.", {text(number), text(count), text(number)});
    return WithParts("Delete Sound %1.wav? Sounds %2-%3 become %4-%5.",
                     {text(number), text(number + 1), text(count), text(number), text(count - 1)});
}

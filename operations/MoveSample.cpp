#include "operations/MoveSample.h"

#include <algorithm>

#include "operations/BankEdit.h"
#include "operations/NoSuchSample.h"

namespace {

// The bank with the sample at `from` taken out and put in at `to`.
std::vector<TRewriteStep> MovedRuns(int64_t from, int64_t to, int64_t count)
{
    std::vector<TRewriteStep> steps;
    const int64_t low = std::min(from, to);
    const int64_t high = std::max(from, to);
    AddRun(steps, 0, low);
    if (from < to) {
        AddRun(steps, from + 1, to + 1);
        AddRun(steps, from, from + 1);
    } else {
        AddRun(steps, from, from + 1);
        AddRun(steps, to, from);
    }
    AddRun(steps, high + 1, count);
    return steps;
}

}  // namespace

std::vector<TIndexRecord> MoveSample(const std::string& dataPath, int from, int to,
                                     const std::vector<TIndexRecord>* expected, const TOperationProgress& progress,
                                     IBeforeImageKeeper* keeper)
{
    TBankEdit edit(dataPath, expected, keeper);
    RequireSampleRow(from, edit.Count());
    RequireSampleRow(to, edit.Count());
    if (from == to)
        return edit.Shown([](auto&) {});
    return edit.Rewrite(MovedRuns(from, to, edit.Count()), progress);
}

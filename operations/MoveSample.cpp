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

std::vector<TIndexRecord> MoveSample(const TChangeRequest& request)
{
    const int from = request.Rows.at(0);
    const int to = request.Rows.at(1);
    TBankEdit edit(request.Bank, request.Expected, request.Keeper);
    RequireSampleRow(from, edit.Count());
    RequireSampleRow(to, edit.Count());
    if (from == to)
        return edit.Shown([](auto&) {});
    return edit.Rewrite(MovedRuns(from, to, edit.Count()), request.Progress);
}

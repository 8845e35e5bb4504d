#include "operations/MoveSample.h"

#include <algorithm>

#include "operations/BankEdit.h"

std::vector<TIndexRecord> MoveSample(const std::string& dataPath, int from, int to,
                                     const std::vector<TIndexRecord>* expected, const TOperationProgress& progress,
                                     IBeforeImageKeeper* keeper)
{
    TBankEdit edit(dataPath, expected, keeper);
    edit.RequireSample(from, "move");
    edit.RequireSample(to, "move to");
    if (from == to)
        return edit.Records();
    std::vector<TRewrittenSample> samples;
    for (int row = 0; row < edit.Count(); ++row)
        samples.push_back(edit.Kept(row));
    const auto first = samples.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return edit.Rewrite(samples, progress);
}

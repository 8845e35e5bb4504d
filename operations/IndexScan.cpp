#include "operations/IndexScan.h"

#include <algorithm>

#include "bank/IndexFile.h"
#include "operations/StaleBank.h"

TIndexLayout ScanIndex(TFile& index, int64_t dataSize, const std::vector<int>& rows,
                       const std::vector<TIndexRecord>* expected)
{
    const int64_t length = index.Size();
    if (length % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index.Path());
    TIndexLayout layout;
    layout.Count = length / int64_t(kIndexRecordSize);
    if (expected && static_cast<std::size_t>(layout.Count) != expected->size())
        throw TStaleBankError();
    int64_t running = 0;
    bool backToBack = true;
    std::size_t first = 0;
    auto wanted = std::lower_bound(rows.begin(), rows.end(), 0);
    ForEachIndexBlock(
        index, TPartialRecord::Fail, [](std::size_t) {},
        [&](std::span<const TIndexRecord> block) {
            // Each record against the running sum, without a branch: a million
            // of them are walked for one sample written in place.
            bool inPlace = true;
            for (const TIndexRecord& record : block) {
                inPlace &= (record.Offset == running) & (record.Size >= 0);
                running += record.Size;
            }
            backToBack = backToBack && inPlace;
            if (expected && !std::equal(block.begin(), block.end(), expected->begin() + std::ptrdiff_t(first)))
                throw TStaleBankError();
            for (; wanted != rows.end() && static_cast<std::size_t>(*wanted) < first + block.size(); ++wanted)
                layout.Records.emplace(*wanted, block[static_cast<std::size_t>(*wanted) - first]);
            first += block.size();
        });
    layout.BackToBack = backToBack && running == dataSize;
    return layout;
}

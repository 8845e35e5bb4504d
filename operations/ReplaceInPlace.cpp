#include "operations/ReplaceInPlace.h"

#include <algorithm>

#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "transactions/InPlaceChange.h"

namespace {

constexpr std::size_t kMostInPlaceSamples = 4096;

// The rows whose records change, in runs of rows next to each other: one
// stretch of the index each.
std::vector<std::pair<int, int>> ChangedRuns(const std::map<int, TIndexRecord>& before,
                                             const std::map<int, TIndexRecord>& after)
{
    std::vector<std::pair<int, int>> runs;  // first row, rows
    for (const auto& [row, record] : after) {
        if (before.at(row) == record)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.push_back({row, 1});
    }
    return runs;
}

}  // namespace

bool FitsInPlace(const TIndexLayout& layout, const std::map<int, TSoundSource>& sources)
{
    // Past a few thousand stretches the journal would grow long: one rewrite is as good.
    if (sources.empty() || sources.size() > kMostInPlaceSamples || !layout.BackToBack)
        return false;
    const int64_t last = layout.Count - 1;
    for (const auto& [row, source] : sources) {
        if (row < 0 || row > last)
            return false;
        if (row != last && source.Size() != layout.Records.at(row).Size)
            return false;
    }
    return true;
}

std::map<int, TIndexRecord> ReplaceInPlace(const TBankChange& bankChange, TFile& data, TFile& index,
                                           const TIndexLayout& layout, std::map<int, TSoundSource>& sources,
                                           const TOperationProgress& progress)
{
    const int64_t oldDataLength = data.Size();
    const int64_t oldIndexLength = index.Size();
    const int64_t last = layout.Count - 1;
    TInPlaceTarget dataTarget{&data, oldDataLength, oldDataLength, {}};
    std::map<int, TIndexRecord> records = layout.Records;
    int64_t total = 0;
    for (const auto& [row, source] : sources) {
        TIndexRecord& record = records.at(row);
        if (row == last) {
            dataTarget.NewLength = record.Offset + source.Size();
            CheckDataFileLimit(dataTarget.NewLength);
            if (oldDataLength > record.Offset)
                dataTarget.Regions.push_back({record.Offset, oldDataLength - record.Offset});
        } else if (record.Size > 0) {
            dataTarget.Regions.push_back({record.Offset, record.Size});
        }
        record.Size = static_cast<int32_t>(source.Size());
        record.SampleRate = source.SampleRate();
        total += source.Size();
    }
    // A record that comes out as it was is not written (nor saved, nor flushed):
    // the index stays in the change all the same, as part of the bank.
    const std::vector<std::pair<int, int>> runs = ChangedRuns(layout.Records, records);
    TInPlaceTarget indexTarget{&index, oldIndexLength, oldIndexLength, {}};
    for (const auto& [first, rows] : runs)
        indexTarget.Regions.push_back({first * int64_t(kIndexRecordSize), rows * int64_t(kIndexRecordSize)});
    TInPlaceChange change(bankChange, {dataTarget, indexTarget});
    TFile& dataOut = change.File(0);
    TFile& indexOut = change.File(1);

    int64_t base = 0;
    for (auto& [row, source] : sources) {
        dataOut.Seek(records.at(row).Offset);
        source.CopyTo(dataOut, [&](int64_t done) {
            if (progress)
                progress(base + done, total);
        });
        source.Close();
        base += source.Size();
    }
    if (dataTarget.NewLength < oldDataLength)
        dataOut.Truncate(dataTarget.NewLength);
    for (const auto& [first, rows] : runs) {
        std::vector<TIndexRecord> run;
        for (int row = first; row < first + rows; ++row)
            run.push_back(records.at(row));
        indexOut.Seek(first * int64_t(kIndexRecordSize));
        WriteIndexRecords(indexOut, run);
    }
    change.Commit();
    return records;
}

#include "operations/ReplaceInPlace.h"

#include <algorithm>

#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "transactions/InPlaceChange.h"

namespace {
constexpr std::size_t kMostInPlaceSamples = 4096;
}  // namespace

bool FitsInPlace(const std::vector<TIndexRecord>& records, const std::map<int, TSoundSource>& sources,
                 int64_t dataSize)
{
    // Past a few thousand stretches the journal would grow long: one rewrite is as good.
    if (sources.empty() || sources.size() > kMostInPlaceSamples)
        return false;
    int64_t running = 0;
    for (const TIndexRecord& record : records) {
        if (record.Offset != running || record.Size < 0)
            return false;
        running += record.Size;
    }
    if (running != dataSize)
        return false;
    const int last = static_cast<int>(records.size()) - 1;
    for (const auto& [row, source] : sources) {
        if (row < 0 || row > last)
            return false;
        if (row != last && source.Size() != records[static_cast<std::size_t>(row)].Size)
            return false;
    }
    return true;
}

std::vector<TIndexRecord> ReplaceInPlace(const TBankChange& bankChange, TFile& data, TFile& index,
                                         std::vector<TIndexRecord> records, std::map<int, TSoundSource>& sources,
                                         const TOperationProgress& progress)
{
    const int64_t oldDataLength = data.Size();
    const int64_t oldIndexLength = index.Size();
    const int last = static_cast<int>(records.size()) - 1;
    TInPlaceTarget dataTarget{&data, oldDataLength, oldDataLength, {}};
    int64_t total = 0;
    for (const auto& [row, source] : sources) {
        const TIndexRecord& record = records[static_cast<std::size_t>(row)];
        if (row == last) {
            dataTarget.NewLength = record.Offset + source.Size();
            CheckDataFileLimit(dataTarget.NewLength);
            if (oldDataLength > record.Offset)
                dataTarget.Regions.push_back({record.Offset, oldDataLength - record.Offset});
        } else if (record.Size > 0) {
            dataTarget.Regions.push_back({record.Offset, record.Size});
        }
        total += source.Size();
    }
    const int64_t firstRow = sources.begin()->first;
    const int64_t lastRow = sources.rbegin()->first;
    const TByteRange indexRegion{firstRow * int64_t(kIndexRecordSize),
                                 (lastRow - firstRow + 1) * int64_t(kIndexRecordSize)};
    TInPlaceChange change(bankChange, {dataTarget, {&index, oldIndexLength, oldIndexLength, {indexRegion}}});
    TFile& dataOut = change.File(0);
    TFile& indexOut = change.File(1);

    int64_t base = 0;
    for (auto& [row, source] : sources) {
        TIndexRecord& record = records[static_cast<std::size_t>(row)];
        dataOut.Seek(record.Offset);
        source.CopyTo(dataOut, [&](int64_t done) {
            if (progress)
                progress(base + done, total);
        });
        source.Close();
        base += source.Size();
        record.Size = static_cast<int32_t>(source.Size());
        record.SampleRate = source.SampleRate();
    }
    if (dataTarget.NewLength < oldDataLength)
        dataOut.Truncate(dataTarget.NewLength);
    indexOut.Seek(indexRegion.Offset);
    WriteIndexRecords(indexOut, std::span(records).subspan(static_cast<std::size_t>(firstRow),
                                                         static_cast<std::size_t>(lastRow - firstRow + 1)));
    change.Commit();
    return records;
}

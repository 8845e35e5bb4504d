#include "ReplaceWave.h"

#include <algorithm>
#include <memory>

#include "BankError.h"
#include "BankLimits.h"
#include "BankLock.h"
#include "BankPath.h"
#include "FileSteps.h"
#include "SafeRewrite.h"
#include "WaveSource.h"

namespace {

// Index records go out in blocks, so memory stays bounded for any count.
void WriteIndex(TFile& index, const std::vector<TIndexRecord>& records)
{
    constexpr std::size_t kRecordsPerBlock = 8192;
    std::vector<uint8_t> block(kRecordsPerBlock * kIndexRecordSize);
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerBlock) {
        const std::size_t count = std::min(kRecordsPerBlock, records.size() - first);
        for (std::size_t k = 0; k < count; ++k)
            EncodeIndexRecord(records[first + k], &block[k * kIndexRecordSize]);
        index.WriteExactly(block.data(), static_cast<int64_t>(count * kIndexRecordSize));
    }
}

}  // namespace

std::vector<TIndexRecord> ReplaceSamples(const std::string& dataPath, const std::vector<TIndexRecord>& records,
                                         const std::map<int, std::string>& replacements,
                                         const TOperationProgress& progress)
{
    const TBankChange change(dataPath);
    const std::string indexPath = IndexPathOf(dataPath);

    // Everything is opened and checked before anything is written. Both bank
    // files are opened for writing, so a read-only bank is refused here.
    TFile oldIndex = TFile::OpenExisting(indexPath, TFileAccess::ReadWrite);
    TFile data = TFile::OpenExisting(dataPath, TFileAccess::ReadWrite);
    const int64_t dataSize = data.Size();

    std::map<int, TWaveSource> sources;
    for (const auto& [row, wavPath] : replacements) {
        if (row < 0 || row >= static_cast<int>(records.size()))
            throw TBankError("There is no sample " + std::to_string(row + 1) + " to replace");
        sources.emplace(row, TWaveSource::Open(wavPath));
    }

    std::vector<TIndexRecord> result = records;
    int64_t total = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const int row = static_cast<int>(k);
        const auto source = sources.find(row);
        if (source == sources.end()) {
            CheckSampleInside(records[k], dataSize, row + 1);
        } else {
            result[k].Size = static_cast<int32_t>(source->second.Size());
            result[k].SampleRate = source->second.SampleRate();
        }
        CheckDataFileLimit(total + result[k].Size);
        result[k].Offset = static_cast<int32_t>(total);
        total += result[k].Size;
    }

    TReplacement newData(dataPath);
    TReplacement newIndex(indexPath);
    int64_t base = 0;
    const auto report = [&](int64_t done) {
        if (progress)
            progress(base + done, total);
    };
    for (std::size_t k = 0; k < records.size();) {
        const auto source = sources.find(static_cast<int>(k));
        if (source != sources.end()) {
            source->second.CopyTo(newData.File(), report);
            source->second.Close();
            base += result[k].Size;
            ++k;
            continue;
        }
        // Samples that follow each other in the old file go in one copy.
        const int64_t runStart = records[k].Offset;
        int64_t runEnd = runStart + records[k].Size;
        std::size_t next = k + 1;
        while (next < records.size() && !sources.count(static_cast<int>(next)) && records[next].Offset == runEnd) {
            runEnd += records[next].Size;
            ++next;
        }
        CopyBytes(data, runStart, newData.File(), runEnd - runStart, report);
        base += runEnd - runStart;
        k = next;
    }
    WriteIndex(newIndex.File(), result);
    data.Close();
    oldIndex.Close();
    CommitReplacements({&newData, &newIndex});
    return result;
}

std::vector<TIndexRecord> ReplaceWave(const std::string& dataPath, const std::string& wavPath,
                                      const std::vector<TIndexRecord>& records, int row,
                                      const TOperationProgress& progress)
{
    return ReplaceSamples(dataPath, records, {{row, wavPath}}, progress);
}

#include "operations/ReplaceWave.h"

#include "operations/BankRewrite.h"
#include "operations/NoSuchSample.h"
#include "operations/ReplaceInPlace.h"
#include "operations/SoundPreparation.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

namespace {

// The bank with each replaced sample's audio taken from its sound.
std::vector<TRewriteStep> ReplacedRuns(std::map<int, TSoundSource>& sources, int64_t count)
{
    std::vector<TRewriteStep> steps;
    int64_t first = 0;
    for (auto& [row, source] : sources) {
        AddRun(steps, first, row);
        steps.push_back(TRewriteStep::Replacing(row, source));
        first = row + 1;
    }
    AddRun(steps, first, count);
    return steps;
}

std::vector<int> RowsOf(const std::map<int, TSoundSource>& sources)
{
    std::vector<int> rows;
    for (const auto& [row, source] : sources)
        rows.push_back(row);
    return rows;
}

}  // namespace

std::vector<TIndexRecord> ReplaceSamples(const std::string& dataPath, const std::map<int, std::string>& replacements,
                                         const TOperationProgress& progress,
                                         const std::vector<TIndexRecord>* expected, int32_t rate,
                                         IBeforeImageKeeper* keeper)
{
    // The sound files are opened and checked before the bank is locked.
    std::vector<std::string> paths;
    for (const auto& [row, wavPath] : replacements)
        paths.push_back(wavPath);
    TSoundPreparation preparation(progress, paths, rate);
    std::map<int, TSoundSource> sources;
    std::size_t opened = 0;
    for (const auto& [row, wavPath] : replacements)
        sources.emplace(row, preparation.Open(opened++, dataPath));
    const TOperationProgress writing = preparation.Writing();

    const TBankChange change(dataPath, keeper);
    // Both bank files are opened for writing, so a read-only bank is refused here.
    TFile oldIndex = change.OpenIndex();
    TFile data = change.OpenData();
    // One pass over the index decides; a change in place needs no more of it.
    const TIndexLayout layout = ScanIndex(oldIndex, data.Size(), RowsOf(sources), expected);
    for (const auto& [row, source] : sources)
        RequireSampleRow(row, layout.Count);
    if (FitsInPlace(layout, sources)) {
        const std::map<int, TIndexRecord> replaced = ReplaceInPlace(change, data, oldIndex, layout, sources, writing);
        if (!expected)
            return {};
        std::vector<TIndexRecord> records = *expected;
        for (const auto& [row, record] : replaced)
            records[static_cast<std::size_t>(row)] = record;
        return records;
    }
    return RewriteBank(change, data, oldIndex, layout, ReplacedRuns(sources, layout.Count), writing,
                       expected != nullptr);
}

std::vector<TIndexRecord> ReplaceWave(const std::string& dataPath, const std::string& wavPath,
                                      const std::vector<TIndexRecord>& records, int row,
                                      const TOperationProgress& progress, int32_t rate, IBeforeImageKeeper* keeper)
{
    return ReplaceSamples(dataPath, {{row, wavPath}}, progress, &records, rate, keeper);
}

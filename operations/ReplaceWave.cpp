#include "operations/ReplaceWave.h"

#include <map>
#include <stdexcept>
#include <string>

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

std::vector<TIndexRecord> ReplaceSamples(const TChangeRequest& request)
{
    const std::string& dataPath = request.Bank;
    const std::vector<TIndexRecord>* expected = request.Expected;
    if (request.Rows.size() != request.Sounds.size())
        throw std::invalid_argument("a replace names as many sound files as rows");
    // Each row once, in row order, with its sound file.
    std::map<int, std::string> replacements;
    for (std::size_t k = 0; k < request.Rows.size(); ++k)
        replacements.emplace(request.Rows[k], request.Sounds[k]);
    // The sound files are opened and checked before the bank is locked.
    std::vector<std::string> paths;
    for (const auto& [row, wavPath] : replacements)
        paths.push_back(wavPath);
    TSoundPreparation preparation(request.Progress, paths, request.Rate);
    std::map<int, TSoundSource> sources;
    std::size_t opened = 0;
    for (const auto& [row, wavPath] : replacements)
        sources.emplace(row, preparation.Open(opened++, dataPath));
    const TOperationProgress writing = preparation.Writing();

    const TBankChange change(dataPath, request.Keeper);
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

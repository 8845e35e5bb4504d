#include "operations/ReplaceWave.h"

#include <algorithm>
#include <memory>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ReplaceInPlace.h"
#include "operations/SoundPreparation.h"
#include "operations/StaleBank.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"

namespace {

// One stretch of the new data file: old bytes, or a replaced sample's WAV.
struct TPiece {
    int Row = -1;  // the replaced row whose WAV this is; -1 for old bytes
    int64_t Start = 0;
    int64_t Length = 0;
};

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
    const TBankFiles& files = change.Files();
    // Both bank files are opened for writing, so a read-only bank is refused here.
    TFile oldIndex = change.OpenIndex();
    TFile data = change.OpenData();
    const int64_t dataSize = data.Size();
    // One pass over the index decides; a change in place needs no more of it.
    const TIndexLayout layout = ScanIndex(oldIndex, dataSize, sources, expected);
    for (const auto& [row, source] : sources)
        if (row < 0 || row >= layout.Count)
            throw TBankError("There is no sample " + std::to_string(row + 1) + " to replace");
    if (FitsInPlace(layout, sources)) {
        const std::map<int, TIndexRecord> replaced = ReplaceInPlace(change, data, oldIndex, layout, sources, writing);
        if (!expected)
            return {};
        std::vector<TIndexRecord> records = *expected;
        for (const auto& [row, record] : replaced)
            records[static_cast<std::size_t>(row)] = record;
        return records;
    }
    std::vector<TIndexRecord> records = ReadIndexRecords(oldIndex, TPartialRecord::Fail);
    if (expected)
        RequireUnchanged(records, *expected);
    // The records become the new ones in place, so a million of them are
    // not held twice; what to copy from the old file is noted first, samples
    // that follow each other there in one piece.
    std::vector<TPiece> pieces;
    int64_t total = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const int row = static_cast<int>(k);
        const auto source = sources.find(row);
        if (source == sources.end()) {
            CheckSampleInside(records[k], dataSize, row + 1, files.DataPath());
            if (!pieces.empty() && pieces.back().Row < 0 &&
                pieces.back().Start + pieces.back().Length == records[k].Offset)
                pieces.back().Length += records[k].Size;
            else
                pieces.push_back({-1, records[k].Offset, records[k].Size});
        } else {
            records[k].Size = static_cast<int32_t>(source->second.Size());
            records[k].SampleRate = source->second.SampleRate();
            pieces.push_back({row, 0, records[k].Size});
        }
        CheckDataFileLimit(total + records[k].Size);
        records[k].Offset = static_cast<int32_t>(total);
        total += records[k].Size;
    }

    TReplacement newData(files.DataPath());
    TReplacement newIndex(files.IndexPath());
    // Its whole length is known: its room is set aside at once rather than found block by block.
    newData.File().Reserve(total);
    int64_t base = 0;
    const auto report = [&](int64_t done) {
        if (writing)
            writing(base + done, total);
    };
    for (const TPiece& piece : pieces) {
        if (piece.Row >= 0) {
            TSoundSource& source = sources.at(piece.Row);
            source.CopyTo(newData.File(), report);
            source.Close();
        } else {
            CopyBytes(data, piece.Start, newData.File(), piece.Length, report);
        }
        base += piece.Length;
    }
    WriteIndexRecords(newIndex.File(), records);
    data.Close();
    oldIndex.Close();
    CommitRewrite(change, {&newData, &newIndex});
    return records;
}

std::vector<TIndexRecord> ReplaceWave(const std::string& dataPath, const std::string& wavPath,
                                      const std::vector<TIndexRecord>& records, int row,
                                      const TOperationProgress& progress, int32_t rate, IBeforeImageKeeper* keeper)
{
    return ReplaceSamples(dataPath, {{row, wavPath}}, progress, &records, rate, keeper);
}

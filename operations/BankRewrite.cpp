#include "operations/BankRewrite.h"

#include <algorithm>

#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ImportedSample.h"
#include "transactions/SafeRewrite.h"

namespace {

// The new bank as the steps go: each record placed after the one before it,
// and old bytes that follow each other joined into one piece.
class TLayout {
public:
    TLayout(int64_t oldDataSize, const std::string& dataPath, const TRecordSink& addRecords, const TPieceSink& addPiece)
        : oldDataSize_(oldDataSize),
          dataPath_(dataPath),
          addRecords_(addRecords),
          addPiece_(addPiece)
    {
    }

    // Old records of rows from `firstRow` on, in their new order; made new where they lie.
    void PlaceOld(std::span<TIndexRecord> block, int64_t firstRow, const TSampleSettings& settings)
    {
        for (std::size_t k = 0; k < block.size(); ++k) {
            TIndexRecord& record = block[k];
            RequireInside(record, firstRow + int64_t(k));
            Join(record.Offset, record.Size);
            // Past the limit the offset is not kept: the block is refused below.
            record.Offset = static_cast<int32_t>(total_);
            total_ += record.Size;
        }
        // The sizes are not negative: the block's end is its furthest.
        CheckDataFileLimit(total_);
        if (!settings.Empty())
            for (TIndexRecord& record : block)
                record = settings.AppliedTo(record);
        if (addRecords_)
            addRecords_(block);
    }

    // The sound of step `step`, with `record` its record but for the offset.
    void PlaceSound(std::size_t step, TIndexRecord record)
    {
        EndPiece();
        record.Offset = Place(record.Size);
        if (addRecords_)
            addRecords_({&record, 1});
        if (addPiece_)
            addPiece_({step, 0, record.Size});
    }

    // Ends the last piece; returns the new data file's length.
    int64_t Finish()
    {
        EndPiece();
        return total_;
    }

private:
    void RequireInside(const TIndexRecord& record, int64_t row) const
    {
        // Tested here first: a million records are walked.
        if (record.Offset < 0 || record.Size < 0 || int64_t(record.Offset) + record.Size > oldDataSize_)
            CheckSampleInside(record, oldDataSize_, static_cast<int>(row + 1), dataPath_);
    }

    void Join(int64_t offset, int64_t size)
    {
        if (size == 0)
            return;
        if (piece_.Length > 0 && piece_.Start + piece_.Length == offset) {
            piece_.Length += size;
            return;
        }
        EndPiece();
        piece_ = {TRewritePiece::kOldBytes, offset, size};
    }

    void EndPiece()
    {
        if (piece_.Length > 0 && addPiece_)
            addPiece_(piece_);
        piece_ = {};
    }

    int32_t Place(int64_t size)
    {
        CheckDataFileLimit(total_ + size);
        const auto offset = static_cast<int32_t>(total_);
        total_ += size;
        return offset;
    }

    int64_t oldDataSize_;
    const std::string& dataPath_;
    const TRecordSink& addRecords_;
    const TPieceSink& addPiece_;
    TRewritePiece piece_;
    int64_t total_ = 0;
};

// A sound's record: a replaced sample's, with the sound's size and rate; or a new sample's.
TIndexRecord RecordOfSound(const TRewriteStep& step, const TRowReader& read)
{
    if (step.FirstRow < 0)
        return RecordForSound(*step.Sound, 0);
    TIndexRecord record;
    read(step.FirstRow, {&record, 1});
    record.Size = static_cast<int32_t>(step.Sound->Size());
    record.SampleRate = step.Sound->SampleRate();
    return record;
}

// Where the run's bytes start in a back-to-back bank: its first record's offset, or the end.
int64_t StartOfRow(int64_t row, int64_t count, int64_t oldDataSize, const TRowReader& read)
{
    if (row >= count)
        return oldDataSize;
    TIndexRecord record;
    read(row, {&record, 1});
    return record.Offset;
}

}  // namespace

void AddRun(std::vector<TRewriteStep>& steps, int64_t first, int64_t end)
{
    if (end > first)
        steps.push_back(TRewriteStep::Run(first, end - first));
}

int64_t LayOutSteps(const std::vector<TRewriteStep>& steps, int64_t oldDataSize, const std::string& dataPath,
                    const TRowReader& read, const TRecordSink& addRecords, const TPieceSink& addPiece)
{
    TLayout layout(oldDataSize, dataPath, addRecords, addPiece);
    std::vector<TIndexRecord> block;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const TRewriteStep& step = steps[k];
        if (step.Sound) {
            layout.PlaceSound(k, RecordOfSound(step, read));
            continue;
        }
        for (int64_t first = step.FirstRow; first < step.FirstRow + step.Rows; first += kIndexRecordsPerBlock) {
            block.resize(static_cast<std::size_t>(std::min(kIndexRecordsPerBlock, step.FirstRow + step.Rows - first)));
            read(first, block);
            layout.PlaceOld(block, first, step.Settings);
        }
    }
    return layout.Finish();
}

int64_t BackToBackLength(const std::vector<TRewriteStep>& steps, int64_t count, int64_t oldDataSize,
                         const TRowReader& read)
{
    int64_t total = 0;
    for (const TRewriteStep& step : steps) {
        if (step.Sound)
            total += step.Sound->Size();
        else if (step.Rows > 0)
            total += StartOfRow(step.FirstRow + step.Rows, count, oldDataSize, read) -
                StartOfRow(step.FirstRow, count, oldDataSize, read);
    }
    return total;
}

std::vector<TIndexRecord> RewriteBank(const TBankChange& change, TFile& data, TFile& index, const TIndexLayout& layout,
                                      const std::vector<TRewriteStep>& steps, const TOperationProgress& progress,
                                      bool keepRecords)
{
    const std::string dataPath = change.Files().DataPath();
    const int64_t oldDataSize = data.Size();
    const TRowReader read = [&](int64_t first, std::span<TIndexRecord> records) {
        ReadIndexRows(index, first, records);
    };
    // Everything is checked before a byte is written; in a back-to-back bank
    // every sample lies inside already, and the runs' ends give the length.
    const int64_t total = layout.BackToBack ? BackToBackLength(steps, layout.Count, oldDataSize, read)
                                            : LayOutSteps(steps, oldDataSize, dataPath, read, {}, {});
    CheckDataFileLimit(total);

    TReplacement newData(dataPath);
    TReplacement newIndex(change.Files().IndexPath());
    // Its whole length is known: its room is set aside at once rather than found block by block.
    newData.File().Reserve(total);
    TIndexWriter writer(newIndex.File());
    std::vector<TIndexRecord> records;
    int64_t base = 0;
    const auto report = [&](int64_t done) {
        if (progress)
            progress(base + done, total);
    };
    const TRecordSink addRecords = [&](std::span<const TIndexRecord> block) {
        writer.Add(block);
        if (keepRecords)
            records.insert(records.end(), block.begin(), block.end());
    };
    const TPieceSink addPiece = [&](const TRewritePiece& piece) {
        if (piece.SoundStep == TRewritePiece::kOldBytes) {
            CopyBytes(data, piece.Start, newData.File(), piece.Length, report);
        } else {
            TSoundSource& sound = *steps[piece.SoundStep].Sound;
            sound.CopyTo(newData.File(), report);
            sound.Close();
        }
        base += piece.Length;
    };
    LayOutSteps(steps, oldDataSize, dataPath, read, addRecords, addPiece);
    writer.Flush();
    data.Close();
    index.Close();
    CommitRewrite(change, {&newData, &newIndex});
    return records;
}

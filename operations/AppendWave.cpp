#include "AppendWave.h"

#include "BankLimits.h"
#include "BankTransaction.h"
#include "FileSteps.h"
#include "IndexFile.h"
#include "SafeRewrite.h"
#include "StaleBank.h"
#include "SoundSource.h"

namespace {

TIndexRecord RecordFor(const TSoundSource& wav, int64_t offset)
{
    return TIndexRecord{static_cast<int32_t>(offset), static_cast<int32_t>(wav.Size()), wav.SampleRate(), 0, 1};
}

TProgressFn ReportTo(const TOperationProgress& progress, int64_t total)
{
    if (!progress)
        return {};
    return [&progress, total](int64_t done) { progress(done, total); };
}

}  // namespace

TIndexRecord AppendWave(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress,
                        const std::vector<TIndexRecord>* expected, int32_t rate)
{
    TSoundSource wav = TSoundSource::Open(wavPath, dataPath, rate);
    const TBankChange change(dataPath);
    TFile index = change.OpenIndex();
    TFile data = change.OpenData();
    const int64_t oldDataSize = data.Size();
    const int64_t oldIndexSize = index.Size();
    if (oldIndexSize % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index.Path());
    if (expected)
        RequireUnchanged(ReadIndexRecords(index, TPartialRecord::Fail), *expected);
    CheckDataFileLimit(oldDataSize + wav.Size());
    const TIndexRecord record = RecordFor(wav, oldDataSize);

    // Nothing half-added: until the journal goes, a failure or a killed
    // process takes both files back to their old lengths.
    TAppendJournal journal(change.Files(), {{&data, oldDataSize, oldDataSize + wav.Size()},
                                            {&index, oldIndexSize, oldIndexSize + int64_t(kIndexRecordSize)}});
    data.Seek(oldDataSize);
    index.Seek(oldIndexSize);
    wav.CopyTo(data, ReportTo(progress, wav.Size()));
    wav.Close();
    WriteIndexRecords(index, {&record, 1});
    journal.Commit();
    return record;
}

TIndexRecord NewBank(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress,
                     int32_t rate)
{
    TSoundSource wav = TSoundSource::Open(wavPath, dataPath, rate);
    CheckDataFileLimit(wav.Size());
    const TIndexRecord record = RecordFor(wav, 0);

    const TBankChange change(dataPath);
    const TBankFiles& files = change.Files();
    CheckWritable(files.IndexPath());
    CheckWritable(files.DataPath());
    TReplacement newIndex(files.IndexPath());
    TReplacement newData(files.DataPath());

    wav.CopyTo(newData.File(), ReportTo(progress, wav.Size()));
    wav.Close();
    WriteIndexRecords(newIndex.File(), {&record, 1});
    CommitRewrite(files, {&newData, &newIndex});
    return record;
}

#include "AppendWave.h"

#include "BankLimits.h"
#include "BankLock.h"
#include "BankPath.h"
#include "FileSteps.h"
#include "SafeRewrite.h"
#include "WaveSource.h"

namespace {

TIndexRecord RecordFor(const TWaveSource& wav, int64_t offset)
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

TIndexRecord AppendWave(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress)
{
    const TBankChange change(dataPath);
    TWaveSource wav = TWaveSource::Open(wavPath);

    const std::string indexPath = IndexPathOf(dataPath);
    TFile index = TFile::OpenExisting(indexPath, TFileAccess::ReadWrite);
    TFile data = TFile::OpenExisting(dataPath, TFileAccess::ReadWrite);
    const int64_t oldDataSize = data.Size();
    const int64_t oldIndexSize = index.Size();
    CheckDataFileLimit(oldDataSize + wav.Size());
    const TIndexRecord record = RecordFor(wav, oldDataSize);

    // Nothing half-added: until the record is written, a failure or a killed
    // process takes both files back to their old lengths.
    TAppendJournal journal(dataPath, {{dataPath, oldDataSize}, {indexPath, oldIndexSize}});
    data.Seek(oldDataSize);
    index.Seek(oldIndexSize);
    wav.CopyTo(data, ReportTo(progress, wav.Size()));
    wav.Close();
    uint8_t bytes[kIndexRecordSize];
    EncodeIndexRecord(record, bytes);
    index.WriteExactly(bytes, kIndexRecordSize);
    data.Close();
    index.Close();
    journal.Commit();
    return record;
}

TIndexRecord NewBank(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress)
{
    const TBankChange change(dataPath);
    TWaveSource wav = TWaveSource::Open(wavPath);
    CheckDataFileLimit(wav.Size());
    const TIndexRecord record = RecordFor(wav, 0);

    const std::string indexPath = IndexPathOf(dataPath);
    CheckWritable(indexPath);
    CheckWritable(dataPath);
    TReplacement newIndex(indexPath);
    TReplacement newData(dataPath);

    wav.CopyTo(newData.File(), ReportTo(progress, wav.Size()));
    wav.Close();
    uint8_t bytes[kIndexRecordSize];
    EncodeIndexRecord(record, bytes);
    newIndex.File().WriteExactly(bytes, kIndexRecordSize);
    CommitReplacements({&newData, &newIndex});
    return record;
}

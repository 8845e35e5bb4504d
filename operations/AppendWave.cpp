#include "operations/AppendWave.h"

#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ImportedSample.h"
#include "operations/SoundPreparation.h"
#include "operations/StaleBank.h"
#include "soundfiles/SoundSource.h"
#include "transactions/AppendJournal.h"
#include "transactions/BankTransaction.h"

TIndexRecord AppendWave(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress,
                        const std::vector<TIndexRecord>* expected, int32_t rate, IBeforeImageKeeper* keeper)
{
    TSoundPreparation preparation(progress, {wavPath}, rate);
    TSoundSource wav = preparation.Open(0, dataPath);
    const TBankChange change(dataPath, keeper);
    TFile index = change.OpenIndex();
    TFile data = change.OpenData();
    const int64_t oldDataSize = data.Size();
    const int64_t oldIndexSize = index.Size();
    if (oldIndexSize % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index.Path());
    if (expected)
        RequireUnchanged(ReadIndexRecords(index, TPartialRecord::Fail), *expected);
    CheckDataFileLimit(oldDataSize + wav.Size());
    const TIndexRecord record = RecordForSound(wav, oldDataSize);

    // Nothing half-added: until the journal goes, a failure or a killed
    // process takes both files back to their old lengths.
    TAppendJournal journal(change, {{&data, oldDataSize, oldDataSize + wav.Size()},
                                            {&index, oldIndexSize, oldIndexSize + int64_t(kIndexRecordSize)}});
    data.Seek(oldDataSize);
    index.Seek(oldIndexSize);
    wav.CopyTo(data, ReportTo(preparation.Writing(), wav.Size()));
    wav.Close();
    WriteIndexRecords(index, {&record, 1});
    journal.Commit();
    return record;
}

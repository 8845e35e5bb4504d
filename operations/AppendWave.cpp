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

std::vector<TIndexRecord> AppendSounds(const TBankChange& change, TFile& data, TFile& index,
                                       const std::vector<TSoundSource*>& sounds, const TOperationProgress& progress)
{
    const int64_t oldDataSize = data.Size();
    const int64_t oldIndexSize = index.Size();
    std::vector<TIndexRecord> records;
    int64_t total = 0;
    for (const TSoundSource* sound : sounds) {
        CheckDataFileLimit(oldDataSize + total + sound->Size());
        records.push_back(RecordForSound(*sound, oldDataSize + total));
        total += sound->Size();
    }
    const auto newIndexSize = oldIndexSize + static_cast<int64_t>(records.size() * kIndexRecordSize);

    // Nothing half-added: until the journal goes, a failure or a killed
    // process takes both files back to their old lengths.
    TAppendJournal journal(change, {{&data, oldDataSize, oldDataSize + total}, {&index, oldIndexSize, newIndexSize}});
    data.Seek(oldDataSize);
    index.Seek(oldIndexSize);
    int64_t base = 0;
    for (TSoundSource* sound : sounds) {
        sound->CopyTo(data, [&](int64_t done) {
            if (progress)
                progress(base + done, total);
        });
        sound->Close();
        base += sound->Size();
    }
    WriteIndexRecords(index, records);
    journal.Commit();
    return records;
}

std::vector<TIndexRecord> AppendWave(const TChangeRequest& request)
{
    const std::string& dataPath = request.Bank;
    TSoundPreparation preparation(request.Progress, {request.Sounds.at(0)}, request.Rate);
    TSoundSource wav = preparation.Open(0, dataPath);
    const TBankChange change(dataPath, request.Keeper);
    TFile index = change.OpenIndex();
    TFile data = change.OpenData();
    if (index.Size() % int64_t(kIndexRecordSize) != 0)
        throw TIoError(IoCode::ReadBeyondEnd, index.Path());
    if (request.Expected)
        RequireUnchanged(ReadIndexRecords(index, TPartialRecord::Fail), *request.Expected);
    const TIndexRecord added = AppendSounds(change, data, index, {&wav}, preparation.Writing()).front();
    std::vector<TIndexRecord> records = request.Expected ? *request.Expected : std::vector<TIndexRecord>{};
    records.push_back(added);
    return records;
}

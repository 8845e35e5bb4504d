#include "operations/NewBank.h"

#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ImportedSample.h"
#include "operations/SoundPreparation.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"

TIndexRecord NewBank(const std::string& dataPath, const std::string& wavPath, const TOperationProgress& progress,
                     int32_t rate, IBeforeImageKeeper* keeper)
{
    TSoundPreparation preparation(progress, {wavPath}, rate);
    TSoundSource wav = preparation.Open(0, dataPath);
    CheckDataFileLimit(wav.Size());
    const TIndexRecord record = RecordForSound(wav, 0);

    const TBankChange change(dataPath, keeper);
    const TBankFiles& files = change.Files();
    CheckWritable(files.IndexPath());
    CheckWritable(files.DataPath());
    TReplacement newIndex(files.IndexPath());
    TReplacement newData(files.DataPath());

    wav.CopyTo(newData.File(), ReportTo(preparation.Writing(), wav.Size()));
    wav.Close();
    WriteIndexRecords(newIndex.File(), {&record, 1});
    CommitRewrite(change, {&newData, &newIndex});
    return record;
}

#include "operations/NewBank.h"

#include "bank/FileSteps.h"
#include "bank/IndexFile.h"
#include "operations/BankLimits.h"
#include "operations/ImportedSample.h"
#include "operations/SoundPreparation.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"

std::vector<TIndexRecord> NewBank(const TChangeRequest& request)
{
    const std::string& dataPath = request.Bank;
    TSoundPreparation preparation(request.Progress, {request.Sounds.at(0)}, request.Rate);
    TSoundSource wav = preparation.Open(0, dataPath);
    CheckDataFileLimit(wav.Size());
    const TIndexRecord record = RecordForSound(wav, 0);

    const TBankChange change(dataPath, request.Keeper);
    const TBankFiles& files = change.Files();
    CheckWritable(files.IndexPath());
    CheckWritable(files.DataPath());
    TReplacement newIndex(files.IndexPath());
    TReplacement newData(files.DataPath());

    wav.CopyTo(newData.File(), ReportTo(preparation.Writing(), wav.Size()));
    wav.Close();
    WriteIndexRecords(newIndex.File(), {&record, 1});
    CommitRewrite(change, {&newData, &newIndex});
    return {record};
}

#include "operations/InsertSamples.h"

#include "bank/BankError.h"
#include "operations/BankEdit.h"

std::vector<TIndexRecord> InsertSamples(const std::string& dataPath, int before,
                                        const std::vector<std::string>& soundPaths,
                                        const TOperationProgress& progress,
                                        const std::vector<TIndexRecord>* expected, int32_t rate,
                                        IBeforeImageKeeper* keeper)
{
    std::vector<TSoundSource> sounds;
    sounds.reserve(soundPaths.size());
    for (const std::string& path : soundPaths)
        sounds.push_back(TSoundSource::Open(path, dataPath, rate));

    TBankEdit edit(dataPath, expected, keeper);
    if (before < 0 || before > edit.Count())
        throw TBankError("There is no sample " + std::to_string(int64_t(before) + 1) + " to insert before");
    std::vector<TRewrittenSample> samples;
    for (int row = 0; row < before; ++row)
        samples.push_back(edit.Kept(row));
    for (TSoundSource& sound : sounds)
        samples.push_back({-1, &sound, {}});
    for (int row = before; row < edit.Count(); ++row)
        samples.push_back(edit.Kept(row));
    return edit.Rewrite(samples, progress);
}

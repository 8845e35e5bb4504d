#include "operations/InsertSamples.h"

#include "bank/BankError.h"
#include "operations/BankEdit.h"
#include "operations/SoundPreparation.h"

std::vector<TIndexRecord> InsertSamples(const std::string& dataPath, int before,
                                        const std::vector<std::string>& soundPaths,
                                        const TOperationProgress& progress,
                                        const std::vector<TIndexRecord>* expected, int32_t rate,
                                        IBeforeImageKeeper* keeper)
{
    TSoundPreparation preparation(progress, soundPaths, rate);
    std::vector<TSoundSource> sounds;
    sounds.reserve(soundPaths.size());
    for (std::size_t k = 0; k < soundPaths.size(); ++k)
        sounds.push_back(preparation.Open(k, dataPath));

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
    return edit.Rewrite(samples, preparation.Writing());
}

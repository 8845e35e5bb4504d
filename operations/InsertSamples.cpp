#include "operations/InsertSamples.h"

#include "operations/AppendWave.h"
#include "operations/BankEdit.h"
#include "operations/NoSuchSample.h"
#include "operations/SoundPreparation.h"

namespace {

// The bank with `sounds` before the sample at `before`.
std::vector<TRewriteStep> InsertedRuns(int64_t before, std::vector<TSoundSource>& sounds, int64_t count)
{
    std::vector<TRewriteStep> steps;
    AddRun(steps, 0, before);
    for (TSoundSource& sound : sounds)
        steps.push_back(TRewriteStep::Added(sound));
    AddRun(steps, before, count);
    return steps;
}

}  // namespace

std::vector<TIndexRecord> InsertSamples(const TChangeRequest& request)
{
    const std::string& dataPath = request.Bank;
    const std::vector<std::string>& soundPaths = request.Sounds;
    const int before = request.Rows.at(0);
    TSoundPreparation preparation(request.Progress, soundPaths, request.Rate);
    std::vector<TSoundSource> sounds;
    sounds.reserve(soundPaths.size());
    for (std::size_t k = 0; k < soundPaths.size(); ++k)
        sounds.push_back(preparation.Open(k, dataPath));

    TBankEdit edit(dataPath, request.Expected, request.Keeper);
    RequireInsertRow(before, edit.Count());
    // At the end of a back-to-back bank the rewrite would leave what Add leaves: appended as Add appends.
    if (before == edit.Count() && edit.BackToBack() && !sounds.empty()) {
        std::vector<TSoundSource*> appended;
        for (TSoundSource& sound : sounds)
            appended.push_back(&sound);
        const std::vector<TIndexRecord> added = AppendSounds(edit.Change(), edit.Data(), edit.Index(), appended,
                                                             preparation.Writing());
        return edit.Shown(
            [&](std::vector<TIndexRecord>& records) { records.insert(records.end(), added.begin(), added.end()); });
    }
    return edit.Rewrite(InsertedRuns(before, sounds, edit.Count()), preparation.Writing());
}

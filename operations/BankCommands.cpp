#include "operations/BankCommands.h"

#include <stdexcept>
#include <string>

#include "operations/AppendWave.h"
#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/NewBank.h"
#include "operations/ReplaceWave.h"
#include "operations/SetSampleValues.h"

const std::vector<TBankCommand>& BankCommands()
{
    using R = ERowsNeeded;
    using S = ESoundsNeeded;
    using K = TUndoStepKind;
    using E = ERowEffect;
    static const std::vector<TBankCommand> commands{
        {"add", {R::None, S::EachApart}, E::Adds, StepOfTheRowAdded, AppendWave},
        {"new", {R::None, S::One}, E::Remakes, StepOfTheBank<K::NewBank>, NewBank},
        {"replace", {R::One, S::OnePerRow}, E::Changes, StepOfItsRow<K::ReplaceSound>, ReplaceSamples},
        // The rows and the files for them that a folder holds, found by the front end (ReplaceAllFiles.h).
        {"replace-all", {R::Several, S::OnePerRow}, E::Changes, StepOfTheBank<K::ReplaceFromFolder>, ReplaceSamples},
        {"insert", {R::Place, S::Several}, E::Adds, StepOfItsSounds, InsertSamples},
        {"delete", {R::Several, S::None}, E::Deletes, StepOfItsLowestRow<K::DeleteSound>, DeleteSamples},
        {"move", {R::FromTo, S::None}, E::Moves, StepOfItsRow<K::MoveSound>, MoveSample},
        {"set", {R::One, S::None, true}, E::Changes, StepOfItsValue, SetSampleValues},
    };
    return commands;
}

const TBankCommand* FindBankCommand(std::string_view name)
{
    for (const TBankCommand& command : BankCommands())
        if (command.Name == name)
            return &command;
    return nullptr;
}

const TBankCommand& BankCommand(std::string_view name)
{
    if (const TBankCommand* command = FindBankCommand(name))
        return *command;
    throw std::logic_error("no change is named " + std::string(name));
}

TUndoStep StepOfTheRowAdded(const TChangeRequest&, int samples)
{
    return {TUndoStepKind::AddSound, samples};
}

TUndoStep StepOfItsSounds(const TChangeRequest& request, int)
{
    const int first = request.Rows.at(0);
    return InsertStep(first, first + static_cast<int>(request.Sounds.size()) - 1);
}

TUndoStep StepOfItsValue(const TChangeRequest& request, int)
{
    const TSampleSettings& values = request.Values;
    const TUndoStepKind kind = values.Rate        ? TUndoStepKind::SetSampleRate
                               : values.LoopStart ? TUndoStepKind::SetLoopStart
                                                  : TUndoStepKind::SetLoopEnd;
    return {kind, request.Rows.at(0)};
}

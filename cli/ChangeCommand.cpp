#include "cli/ChangeCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/AddedFilesNote.h"
#include "cli/ExitStatus.h"
#include "cli/FailureReport.h"
#include "cli/Notes.h"
#include "cli/ProgressBar.h"
#include "cli/SampleNumber.h"
#include "cli/StandardInputSound.h"
#include "cli/TypedPaths.h"
#include "cli/UsageError.h"
#include "operations/BankCommands.h"
#include "system/FilesystemPath.h"

namespace {

// What a progress bar calls the sound file it reads.
std::string LabelOf(const std::string& path)
{
    return TypedAs(path, kStandardStream) ? "standard input" : Native::Utf8Of(Native::FsPath(path).filename());
}

// The sample numbers of the row's arguments, in their order.
std::vector<TSampleArgument> SamplesTyped(const TCommandRow& row, const TCommandValues& values)
{
    std::vector<TSampleArgument> samples;
    for (const TArgumentRow& argument : row.Arguments) {
        if (argument.Kind == EArgumentKind::SampleNumber)
            samples.push_back(SampleArgumentOf(values.Word(argument.Name)));
        else if (argument.Kind == EArgumentKind::SampleNumbers)
            for (const std::string& word : values.List(argument.Name))
                samples.push_back(SampleArgumentOf(word));
    }
    return samples;
}

// The sound files of the row's arguments, in their order.
std::vector<std::string> SoundsTyped(const TCommandRow& row, const TCommandValues& values)
{
    std::vector<std::string> sounds;
    for (const TArgumentRow& argument : row.Arguments) {
        if (argument.Kind == EArgumentKind::SoundFile)
            sounds.push_back(values.Word(argument.Name));
        else if (argument.Kind == EArgumentKind::SoundFiles)
            for (const std::string& word : values.List(argument.Name))
                sounds.push_back(word);
    }
    return sounds;
}

// The setting each option of a stored value sets.
std::optional<ESampleSetting> SettingOf(ECommandOption option)
{
    switch (option) {
    case ECommandOption::StoredRate:
        return ESampleSetting::Rate;
    case ECommandOption::LoopStart:
        return ESampleSetting::LoopStart;
    case ECommandOption::LoopEnd:
        return ESampleSetting::LoopEnd;
    default:
        return std::nullopt;
    }
}

// The values typed for the row's options of stored values, each inside its
// range; at least one where the change stores values.
TSampleSettings ValuesTyped(const TCommandRow& row, const TCommandValues& values)
{
    TSampleSettings settings;
    std::vector<std::string> names;
    for (const ECommandOption option : row.Options) {
        const std::optional<ESampleSetting> setting = SettingOf(option);
        if (!setting)
            continue;
        const std::string name(OptionRow(option).Name);
        names.push_back(name);
        const auto typed = values.OptionWords.find(name);
        if (typed == values.OptionWords.end())
            continue;
        const std::optional<int32_t> value = ParseSetting(*setting, typed->second);
        if (!value)
            throw TUsageError(name + ": " + SettingRangeMessage(*setting, typed->second));
        (*setting == ESampleSetting::Rate            ? settings.Rate
             : *setting == ESampleSetting::LoopStart ? settings.LoopStart
                                                     : settings.LoopEnd) = value;
    }
    if (row.Change->Needs.Values && settings.Empty()) {
        std::string list;
        for (std::size_t k = 0; k < names.size(); ++k)
            list += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + names[k];
        throw TUsageError(std::string(row.Name) + " needs a value to set: " + list);
    }
    return settings;
}

// The change, with the row's progress line (or the sound file's), a sample the bank lacks wrong usage.
void RunOnce(const TCommandRow& row, TChangeRequest request, const std::vector<TSampleArgument>& samples)
{
    std::optional<TProgressBar> bar;
    if (!row.ProgressLabel.empty())
        bar.emplace(std::string(row.ProgressLabel));
    else if (!request.Sounds.empty())
        bar.emplace(LabelOf(request.Sounds.front()));
    if (bar)
        request.Progress = bar->Callback();
    if (samples.empty())
        row.Change->Run(request);
    else
        WithSampleNumbers(samples, [&] { row.Change->Run(request); });
}

// Each sound file a change of its own, in order.
void RunEachApart(const TCommandRow& row, const TChangeRequest& request, const std::vector<std::string>& typed)
{
    std::size_t done = 0;
    try {
        for (const std::string& sound : request.Sounds) {
            TChangeRequest one = request;
            one.Sounds = {sound};
            RunOnce(row, one, {});
            ++done;
        }
    } catch (...) {
        if (done == 0)
            throw;
        RethrowWithNote(AddedFilesNote(typed, done));
    }
}

}  // namespace

int RunChangeCommand(const TCommandRow& row, const TCommandValues& values)
{
    const TBankCommand& change = *row.Change;
    TChangeRequest request{.Bank = values.Word("BANK"), .Values = ValuesTyped(row, values), .Rate = values.Rate};
    const std::vector<TSampleArgument> samples = SamplesTyped(row, values);
    for (const TSampleArgument& sample : samples)
        request.Rows.push_back(sample.Row);
    const std::vector<std::string> typed = SoundsTyped(row, values);
    request.Sounds = typed;
    const TStandardInputSound input(request.Bank, request.Sounds);
    if (change.Needs.Sounds == ESoundsNeeded::EachApart) {
        RunEachApart(row, request, typed);
        return ExitStatus::Success;
    }
    RunOnce(row, request, samples);
    if (change.Needs.Rows == ERowsNeeded::FromTo && request.Rows.at(0) == request.Rows.at(1))
        NotesStream() << "soundbank: sample " << request.Rows[0] + 1 << " is already there: nothing to do\n";
    return ExitStatus::Success;
}

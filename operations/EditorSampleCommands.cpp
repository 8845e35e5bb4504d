// The editor's commands on one sample or file at a time, from the buttons and
// from drops and drags on the list: each button's command picks its row and
// file, then takes the same path as the drop or drag that names them.

#include "operations/Editor.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "bank/IndexRecord.h"
#include "operations/BankCommands.h"
#include "operations/BankSampleStream.h"
#include "operations/ExtractToWave.h"
#include "operations/OpenBank.h"
#include "soundfiles/Resampler.h"
#include "soundfiles/SoundSource.h"

void TEditor::Play()
{
    PlayFrom(0);
}

void TEditor::PlayFrom(int64_t from)
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    std::unique_ptr<TBankSampleStream> stream;
    OnCurrentBank([&] {
        const TIndexRecord shown = table_.RecordAt(*row);
        stream = std::make_unique<TBankSampleStream>(OpenSample(bankPath_, *row, &shown), from);
    });
    // The bank's lock is held only while the sample is opened, not while it plays.
    player_.Start(std::move(stream));
}

void TEditor::SelectionChanged(bool autoPlayChecked)
{
    if (autoPlayChecked && table_.SelectedRow())
        Play();
}

std::optional<std::pair<int, std::string>>
TEditor::FileForSelectedRow(const std::function<std::optional<std::string>(int row)>& choose)
{
    const auto row = table_.SelectedRow();
    if (!row)
        return std::nullopt;
    const auto chosen = choose(*row);
    if (!chosen)
        return std::nullopt;
    return std::make_pair(*row, *chosen);
}

bool TEditor::IsSampleRow(int row) const
{
    return !bankPath_.empty() && row >= 0 && row < table_.Count();
}

void TEditor::Extract()
{
    const auto chosen = FileForSelectedRow(
        [&](int row) { return dialogs_.ChooseSaveFile(row + 1, table_.CaptionOf(row)); });
    if (chosen)
        ExtractRowTo(chosen->first, chosen->second);
}

void TEditor::ExtractRowTo(int row, const std::string& path)
{
    if (!IsSampleRow(row))
        return;
    OnCurrentBank([&] {
        const TIndexRecord shown = table_.RecordAt(row);
        TOpenSample sample = OpenSample(bankPath_, row, &shown);
        ExtractToWave(sample, path, progress_);
    });
}

void TEditor::Add()
{
    if (table_.SelectedRow())
        AddSound();
}

void TEditor::AddSound()
{
    if (bankPath_.empty())
        return;
    const auto chosen = dialogs_.ChooseFile(TFileQuestion::SoundToAdd, 0);
    if (!chosen)
        return;
    AddFile(*chosen, progress_);
}

void TEditor::AddFiles(const std::vector<std::string>& soundPaths)
{
    if (bankPath_.empty())
        return;
    // One file after another, each whole; a failure leaves the ones before it added.
    for (std::size_t k = 0; k < soundPaths.size(); ++k) {
        const auto scaled = [&](int64_t done, int64_t total) {
            if (progress_ && total > 0)
                progress_(static_cast<int64_t>(k) * total + done, static_cast<int64_t>(soundPaths.size()) * total);
        };
        AddFile(soundPaths[k], scaled);
    }
}

void TEditor::AddFile(const std::string& soundPath, TOperationProgress progress)
{
    // The row it makes is the one selected, as Insert selects its own.
    RunChange(BankCommand("add"), {.Sounds = {soundPath}, .Progress = std::move(progress)});
}

void TEditor::Replace()
{
    const auto chosen = FileForSelectedRow(
        [&](int row) { return dialogs_.ChooseFile(TFileQuestion::SoundToReplace, row + 1); });
    if (chosen)
        ReplaceRow(chosen->first, chosen->second);
}

void TEditor::ReplaceWithFile(int row, const std::string& soundPath)
{
    if (!IsSampleRow(row))
        return;
    if (!dialogs_.AskToReplaceSample(row + 1, soundPath))
        return;
    ReplaceRow(row, soundPath);
}

void TEditor::ReplaceRow(int row, const std::string& soundPath)
{
    const int32_t rate = RateForReplace(row, soundPath);
    // The rows change only once the new files are in place.
    RunChange(BankCommand("replace"), {.Rows = {row}, .Sounds = {soundPath}, .Rate = rate});
}

int32_t TEditor::RateForReplace(int row, const std::string& path)
{
    const int32_t sampleRate = table_.RecordAt(row).SampleRate;
    const int32_t fileRate = TSoundSource::RateOf(path);
    const auto convertible = [](int32_t rate) { return rate >= kMinResampleRate && rate <= kMaxResampleRate; };
    if (fileRate != sampleRate && convertible(fileRate) && convertible(sampleRate) &&
        dialogs_.AskToConvertRate(fileRate, sampleRate))
        return sampleRate;
    return kKeepFileRate;
}

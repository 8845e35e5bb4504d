#include "operations/Editor.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "operations/AppendWave.h"
#include "operations/NewBank.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"
#include "bank/IndexRecord.h"
#include "operations/BankSampleStream.h"
#include "operations/ExtractToWave.h"
#include "operations/OpenBank.h"
#include "operations/ReplaceWave.h"
#include "soundfiles/Resampler.h"
#include "soundfiles/SoundSource.h"
#include "operations/StaleBank.h"

namespace {

// How many whole records the index beside this data file holds; 0 where
// there is no bank. Read without a lock: it only words a question.
int SamplesIn(const std::string& dataPath)
{
    std::error_code error;
    if (!std::filesystem::exists(dataPath, error))
        return 0;
    const auto indexSize = std::filesystem::file_size(IndexPathOf(dataPath), error);
    if (error)
        return 0;
    return static_cast<int>(std::min<std::uintmax_t>(indexSize / kIndexRecordSize, INT32_MAX));
}

}  // namespace

TEditor::TEditor(TSampleTable& table, IFileDialogs& dialogs, ICommandButtons& buttons, ISoundOutput& sound)
    : table_(table), dialogs_(dialogs), buttons_(buttons), sound_(sound)
{
}

void TEditor::Load()
{
    const auto chosen = dialogs_.ChooseFile(TFileQuestion::BankToLoad, 0);
    if (!chosen)
        return;
    LoadBank(*chosen);
}

void TEditor::LoadBank(const std::string& dataPath)
{
    // The buttons and the bank path follow the choice even if the index then fails.
    buttons_.EnableSampleCommands();
    table_.Clear();
    bankPath_ = dataPath;
    history_.Bind(bankPath_);
    table_.AddRecords(LoadBankRecords(bankPath_));
}

void TEditor::OnCurrentBank(const std::function<void()>& command)
{
    try {
        command();
    } catch (const TStaleBankError&) {
        const auto selected = table_.SelectedRow();
        table_.Clear();
        try {
            table_.AddRecords(LoadBankRecords(bankPath_));
        } catch (...) {
            // The bank cannot be read now: the table stays empty, the change unmade.
        }
        if (selected && *selected < table_.Count())
            table_.Select(selected);
        throw;
    }
}

void TEditor::PlaySample()
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    std::optional<TBankSampleStream> stream;
    OnCurrentBank([&] {
        const TIndexRecord shown = table_.RecordAt(*row);
        stream.emplace(OpenSample(bankPath_, *row, &shown));
    });
    // The bank's lock is held only while the sample is opened, not while it plays.
    TPlaybackControl control;
    sound_.Play(*stream, control);
}

void TEditor::Play()
{
    PlaySample();
}

void TEditor::SelectionChanged(bool autoPlayChecked)
{
    if (autoPlayChecked && table_.SelectedRow())
        PlaySample();
}

void TEditor::Extract()
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    const auto chosen = dialogs_.ChooseSaveFile(*row + 1, table_.CaptionOf(*row));
    if (!chosen)
        return;
    OnCurrentBank([&] {
        const TIndexRecord shown = table_.RecordAt(*row);
        TOpenSample sample = OpenSample(bankPath_, *row, &shown);
        ExtractToWave(sample, *chosen, progress_);
    });
}

void TEditor::Add()
{
    if (!table_.SelectedRow())
        return;
    const auto chosen = dialogs_.ChooseFile(TFileQuestion::SoundToAdd, 0);
    if (!chosen)
        return;
    OnCurrentBank([&] {
        const std::string label = "Add sound " + std::to_string(table_.Count() + 1);
        history_.Record(label, [&] {
            const TIndexRecord record = AppendWave(bankPath_, *chosen, progress_, &table_.Records());
            table_.AddRecord(record);
        });
    });
}

void TEditor::Replace()
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    const auto chosen = dialogs_.ChooseFile(TFileQuestion::SoundToReplace, *row + 1);
    if (!chosen)
        return;
    const int32_t rate = RateForReplace(*row, *chosen);
    // The rows change only once the new files are in place.
    OnCurrentBank([&] {
        history_.Record("Replace sound " + std::to_string(*row + 1), [&] {
            table_.SetRecords(ReplaceWave(bankPath_, *chosen, table_.Records(), *row, progress_, rate));
        });
    });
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

void TEditor::New()
{
    auto dataPath = dialogs_.ChooseFile(TFileQuestion::NewBankDataFile, 0);
    if (!dataPath)
        return;
    // A name typed without an extension gets the data file's own.
    if (FileNameOf(*dataPath).find('.') == std::string::npos)
        *dataPath += ".raw";
    // A bank that holds samples is replaced only when the user says so.
    if (const int samples = SamplesIn(*dataPath);
        samples > 0 && !dialogs_.AskToReplaceBank(FileNameOf(*dataPath), samples))
        return;
    const auto wavPath = dialogs_.ChooseFile(TFileQuestion::NewBankFirstSound, 0);
    if (!wavPath)
        return;
    if (*dataPath != bankPath_)
        history_.Bind(*dataPath);
    TIndexRecord record;
    try {
        history_.Record("New bank", [&] { record = NewBank(*dataPath, *wavPath, progress_); });
    } catch (...) {
        if (*dataPath != bankPath_)
            history_.Bind(bankPath_);
        throw;
    }
    bankPath_ = *dataPath;
    table_.Clear();
    table_.AddRecord(record);
    buttons_.EnableSampleCommands();
}

void TEditor::Undo()
{
    TakeHistoryStep([&] { history_.Undo(); });
}

void TEditor::Redo()
{
    TakeHistoryStep([&] { history_.Redo(); });
}

void TEditor::TakeHistoryStep(const std::function<void()>& step)
{
    if (bankPath_.empty())
        return;
    const auto selected = table_.SelectedRow();
    try {
        step();
    } catch (...) {
        // The bank is as it was before the step, or was changed elsewhere: show it as it is.
        try {
            table_.Clear();
            table_.AddRecords(LoadBankRecords(bankPath_));
            table_.Select(selected);
        } catch (...) {
        }
        throw;
    }
    table_.Clear();
    table_.AddRecords(LoadBankRecords(bankPath_));
    table_.Select(selected);
}

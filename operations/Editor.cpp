#include "Editor.h"

#include "AppendWave.h"
#include "BankLock.h"
#include "BankPath.h"
#include "ExtractToWave.h"
#include "ReadIndex.h"
#include "ReplaceWave.h"

TEditor::TEditor(TSampleTable& table, IFileDialogs& dialogs, ICommandButtons& buttons, ISoundOutput& sound)
    : table_(table), dialogs_(dialogs), buttons_(buttons), sound_(sound)
{
}

void TEditor::Load()
{
    const auto chosen = dialogs_.ExecuteOpen(kRawFilter, "");
    if (!chosen)
        return;
    // The buttons and BankPath follow the choice even if the index then fails.
    buttons_.EnableSampleCommands();
    table_.Clear();
    BankPath = *chosen;
    RecoverInterruptedCommit(BankPath);
    table_.AddRows(ReadIndexRows(IndexPathOf(BankPath)));
}

void TEditor::PlaySample()
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    const TSampleRow& sample = table_.RowAt(*row);
    std::vector<uint8_t> image;
    WaveToStream(BankPath, image, sample.Values[ColSize], sample.Values[ColSampleRate], sample.Values[ColOffset]);
    sound_.PlayWaveImage(image);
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
    const auto chosen = dialogs_.ExecuteSave(table_.CaptionOf(*row));
    if (!chosen)
        return;
    const TSampleRow& sample = table_.RowAt(*row);
    ExtractToWave(BankPath, *chosen, sample.Values[ColSize], sample.Values[ColSampleRate], sample.Values[ColOffset]);
}

void TEditor::Add()
{
    if (!table_.SelectedRow())
        return;
    const auto chosen = dialogs_.ExecuteOpen(kWavFilter, "");
    if (!chosen)
        return;
    const TIndexRecord record = AppendWave(BankPath, *chosen);
    table_.AddRow(TSampleRow::FromRecord(table_.Count() + 1, record));
}

void TEditor::Replace()
{
    const auto row = table_.SelectedRow();
    if (!row)
        return;
    const auto chosen = dialogs_.ExecuteOpen(kWavFilter, "");
    if (!chosen)
        return;
    // The rows change only once the new files are in place.
    table_.SetRecords(ReplaceWave(BankPath, *chosen, table_.Records(), *row));
}

void TEditor::New()
{
    const auto dataPath = dialogs_.ExecuteOpen(kRawFilter, "");
    if (!dataPath)
        return;
    const auto wavPath = dialogs_.ExecuteOpen(kWavFilter, "");
    if (!wavPath)
        return;
    const TIndexRecord record = NewBank(*dataPath, *wavPath);
    BankPath = *dataPath;
    table_.Clear();
    table_.AddRow(TSampleRow::FromRecord(1, record));
    buttons_.EnableSampleCommands();
}

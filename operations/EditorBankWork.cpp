// The editor's commands that come from drops, the list's menu, the command
// line and the bank's files changing on disk: the same procedures as the
// buttons' and the command line's, on the bank the table shows.

#include "operations/Editor.h"

#include "bank/BankError.h"
#include "operations/AppendWave.h"
#include "operations/ExtractAllSamples.h"
#include "operations/ExtractToWave.h"
#include "operations/OpenBank.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/ReplaceWave.h"

void TEditor::AddFiles(const std::vector<std::string>& soundPaths)
{
    if (bankPath_.empty())
        return;
    // One file after another, each whole; a failure leaves the ones before it added.
    for (std::size_t k = 0; k < soundPaths.size(); ++k) {
        // Gives every file an equal share of one overall progress: halfway through the second of
        // three files, 50 of 100 becomes 150 of 300. A total of 0 is not passed on, and an empty
        // progress_ must not be called.
        const auto scaled = [&](int64_t done, int64_t total) {
            if (progress_ && total > 0)
                progress_(static_cast<int64_t>(k) * total + done, static_cast<int64_t>(soundPaths.size()) * total);
        };
        OnCurrentBank([&] {
            // Each file is an undo step of its own. The count is read again each time round, so
            // two files added to 5 rows are labelled sound 6 and sound 7.
            history_.Record("Add sound " + std::to_string(table_.Count() + 1), [&] {
                const TIndexRecord record = AppendWave(bankPath_, soundPaths[k], scaled, &table_.Records());
                table_.AddRecord(record);
            });
        });
    }
}

void TEditor::ReplaceWithFile(int row, const std::string& soundPath)
{
    // Checked before the dialog, since both the question and the rate lookup need an existing row.
    if (bankPath_.empty() || row < 0 || row >= table_.Count())
        return;
    if (!dialogs_.AskToReplaceSample(row + 1, soundPath))
        return;
    // Settled before the history step begins, so any question about the rate comes before the bank
    // is changed.
    const int32_t rate = RateForReplace(row, soundPath);
    OnCurrentBank([&] {
        history_.Record("Replace sound " + std::to_string(row + 1), [&] {
            table_.SetRecords(ReplaceWave(bankPath_, soundPath, table_.Records(), row, progress_, rate));
        });
    });
}

std::optional<std::pair<std::string, int>> TEditor::ExtractAll()
{
    // An empty result means that no bank is loaded or no folder was chosen; failures are thrown
    // instead.
    if (bankPath_.empty())
        return std::nullopt;
    const auto folder = dialogs_.ChooseFolder(TFolderQuestion::ExtractAllInto);
    if (!folder)
        return std::nullopt;
    // No undo step is recorded, as the samples are only copied out to the folder.
    return std::make_pair(*folder, ExtractAllSamples(bankPath_, *folder, progress_));
}

std::optional<std::pair<std::string, int>> TEditor::ReplaceFromFolder()
{
    if (bankPath_.empty())
        return std::nullopt;
    const auto folder = dialogs_.ChooseFolder(TFolderQuestion::ReplaceFrom);
    if (!folder)
        return std::nullopt;
    // The table's row count is passed as the number of samples the files can be matched to.
    const TReplaceAllFiles files = FindReplaceAllFiles(*folder, table_.Count());
    // Thrown before the history is involved, so a folder without a match leaves no undo step.
    if (files.Replacements.empty())
        throw TBankError("Nothing to replace: no file in " + *folder +
                         " is named \"Sound N.wav\" for a sample N of the bank");
    // One rewrite for every file; the rows change only once the new files are in place.
    OnCurrentBank([&] {
        // All the replacements form a single step, so one Undo takes them back together.
        history_.Record("Replace from folder", [&] {
            table_.SetRecords(ReplaceSamples(bankPath_, files.Replacements, progress_, &table_.Records()));
        });
    });
    return std::make_pair(*folder, static_cast<int>(files.Replacements.size()));
}

void TEditor::ExtractRowTo(int row, const std::string& path)
{
    if (bankPath_.empty() || row < 0 || row >= table_.Count())
        return;
    OnCurrentBank([&] {
        // A copy of the row as shown goes along with the request; if the bank proves stale,
        // OnCurrentBank reloads the table and the failure goes on to the caller.
        const TIndexRecord shown = table_.RecordAt(row);
        TOpenSample sample = OpenSample(bankPath_, row, &shown);
        ExtractToWave(sample, path, progress_);
    });
}

bool TEditor::Reload()
{
    if (bankPath_.empty())
        return false;
    // Read in full before the table is touched: if this throws, the rows and the selection stay as
    // they were.
    std::vector<TIndexRecord> records = LoadBankRecords(bankPath_);
    if (records == table_.Records())
        return false;
    // Remembered before Clear, then restored only if the row still exists: with row 7 selected and
    // 5 records read, nothing is selected again.
    const auto selected = table_.SelectedRow();
    table_.Clear();
    table_.AddRecords(std::move(records));
    if (selected && *selected < table_.Count())
        table_.Select(selected);
    return true;
}

// The editor's commands on every sample at once, from the list's menu: the
// same procedures as soundbank's extract-all and replace-all, on the bank the
// table shows.

#include "operations/Editor.h"

#include "bank/BankError.h"
#include "operations/ExtractAllSamples.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/ReplaceWave.h"

std::optional<std::string> TEditor::FolderForBank(TFolderQuestion question)
{
    if (bankPath_.empty())
        return std::nullopt;
    return dialogs_.ChooseFolder(question);
}

std::optional<TFolderOutcome> TEditor::ExtractAll()
{
    const auto folder = FolderForBank(TFolderQuestion::ExtractAllInto);
    if (!folder)
        return std::nullopt;
    return TFolderOutcome{*folder, ExtractAllSamples(bankPath_, *folder, progress_), {}};
}

std::optional<TFolderOutcome> TEditor::ReplaceFromFolder()
{
    const auto folder = FolderForBank(TFolderQuestion::ReplaceFrom);
    if (!folder)
        return std::nullopt;
    const TReplaceAllFiles files = FindReplaceAllFiles(*folder, table_.Count());
    if (files.Replacements.empty())
        throw TBankError({.Kind = TMessageKind::NothingToReplace, .Paths = {*folder}});
    // One rewrite for every file; the rows change only once the new files are in place.
    OnCurrentBank([&] {
        history_.Record({TUndoStepKind::ReplaceFromFolder}, [&](IBeforeImageKeeper* keeper) {
            table_.SetRecords(
                ReplaceSamples(bankPath_, files.Replacements, progress_, &table_.Records(), kKeepFileRate, keeper));
        });
    });
    return TFolderOutcome{*folder, static_cast<int>(files.Replacements.size()), files.Skipped};
}

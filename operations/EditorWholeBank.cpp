// The editor's commands on every sample at once, from the list's menu: the
// same procedures as soundbank's extract-all and replace-all, on the bank the
// table shows.

#include "operations/Editor.h"

#include "bank/BankError.h"
#include "operations/BankCommands.h"
#include "operations/ExtractAllSamples.h"
#include "operations/ReplaceAllFiles.h"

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
    TChangeRequest request;
    for (const auto& [row, path] : files.Replacements) {
        request.Rows.push_back(row);
        request.Sounds.push_back(path);
    }
    RunChange(BankCommand("replace-all"), std::move(request));
    return TFolderOutcome{*folder, static_cast<int>(files.Replacements.size()), files.Skipped};
}

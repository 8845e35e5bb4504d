// The editor's commands on the bank as a whole: which bank it is (Load, New),
// reading it again, and going back and forth through its changes.

#include "operations/Editor.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/BankCommands.h"
#include "operations/OpenBank.h"
#include "operations/StaleBank.h"

namespace {

// How many whole records the index beside this data file holds; 0 where
// there is no bank. Read without a lock: it only words a question.
int SamplesIn(const std::string& dataPath)
{
    if (!KindOfFile(dataPath))
        return 0;
    const std::optional<int64_t> indexSize = LengthOfFile(IndexPathOf(dataPath));
    if (!indexSize)
        return 0;
    return static_cast<int>(std::min<int64_t>(*indexSize / int64_t(kIndexRecordSize), INT32_MAX));
}

}  // namespace

TEditor::TEditor(TSampleTable& table, IFileDialogs& dialogs, ICommandButtons& buttons, ISoundPlayer& player)
    : table_(table), dialogs_(dialogs), buttons_(buttons), player_(player)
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
    table_.Clear();
    bankPath_ = dataPath;
    buttons_.EnableSampleCommands();
    history_.Bind(bankPath_);
    table_.Reset(OpenBankIndex(bankPath_), false);
    if (bankOpened_)
        bankOpened_(bankPath_);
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
    const TBankCommand& command = BankCommand("new");
    TChangeRequest request{.Bank = *dataPath, .Sounds = {*wavPath}, .Progress = progress_};
    std::vector<TIndexRecord> records;
    try {
        history_.Record(command.Step(request, 0), [&](IBeforeImageKeeper* keeper) {
            request.Keeper = keeper;
            records = command.Run(request);
        });
    } catch (...) {
        if (*dataPath != bankPath_)
            history_.Bind(bankPath_);
        throw;
    }
    bankPath_ = *dataPath;
    table_.Reset(std::move(records), false);
    buttons_.EnableSampleCommands();
    if (bankOpened_)
        bankOpened_(bankPath_);
}

bool TEditor::Reload()
{
    if (bankPath_.empty())
        return false;
    TIndexSnapshot index = OpenBankIndex(bankPath_);
    if (table_.Shows(index))
        return false;
    table_.Reset(std::move(index), true);
    return true;
}

void TEditor::ShowBankAsItIs()
{
    try {
        table_.Reset(OpenBankIndex(bankPath_), true);
    } catch (...) {
        table_.Clear();
        throw;
    }
}

void TEditor::OnCurrentBank(const std::function<void()>& command)
{
    try {
        command();
    } catch (const TStaleBankError&) {
        try {
            ShowBankAsItIs();
        } catch (...) {
            // The bank cannot be read now: the table stays empty, the change unmade.
        }
        throw;
    }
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
    try {
        step();
    } catch (...) {
        // The bank is as it was before the step, or was changed elsewhere: show it as it is.
        try {
            ShowBankAsItIs();
        } catch (...) {
        }
        throw;
    }
    try {
        ShowBankAsItIs();
    } catch (const std::exception& failure) {
        // The step is taken; only the list could not follow it.
        throw TBankError(
            {.Kind = TMessageKind::ReadBackFailedLoadAgain, .Paths = {bankPath_}, .Reason = FailureText(failure)});
    }
}

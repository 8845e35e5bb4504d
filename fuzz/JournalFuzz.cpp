// Feeds arbitrary bytes to the journal decoder, the one input recovery must
// distrust: a journal may be torn by a crash, damaged on the disk, or
// planted.
//
// Besides the sanitizers' checks it traps when a decoded journal (of any
// version) does not encode back to the same bytes, its saved bytes included,
// when its stretches are out of order, overlapping or outside the old file,
// or do not add up to the saved bytes, or when a journal that passes the
// name check names anything but the bank's own data and index files and
// their own hidden names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "transactions/BankRecovery.h"
#include "transactions/Journal.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckStretches(const TJournal& journal, const TJournalStep& step, std::size_t size)
{
    int64_t end = 0, saved = 0;
    for (const TByteRange& region : step.Regions) {
        Require(region.Offset >= end && region.Length >= 0 && region.Offset + region.Length <= step.OldLength);
        end = region.Offset + region.Length;
        saved += region.Length;
    }
    if (journal.Version == 1)
        Require(saved == step.SavedIdentity.Size);
    else
        Require(step.SavedAt >= 0 && saved <= static_cast<int64_t>(size) - step.SavedAt);
}

bool OwnHiddenName(const std::string& name, const std::string& target)
{
    return TBankFiles::IsTemporaryOf(name, target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TJournal journal;
    try {
        journal = DecodeJournal(bytes);
    } catch (const TJournalDamaged&) {
        return 0;
    }
    std::vector<std::string> saved;
    for (const TJournalStep& step : journal.Steps) {
        Require(step.OldLength >= 0 && step.NewLength >= 0);
        if (step.Kind == TJournalStep::TKind::Overwrite)
            CheckStretches(journal, step, size);
        const bool inside = journal.Version != 1 && step.Kind == TJournalStep::TKind::Overwrite;
        saved.emplace_back(inside ? bytes.substr(static_cast<std::size_t>(step.SavedAt),
                                                 static_cast<std::size_t>(SavedLength(step)))
                                  : std::string_view());
    }
    Require(EncodeJournal(journal, saved) == bytes);

    static const TBankFiles files = TBankFiles::Of("/nonexistent-folder/b.raw");
    try {
        CheckJournalNames(files, journal);
    } catch (const TBankError&) {
        return 0;
    }
    Require(journal.DataName == "b.raw");
    for (const TJournalStep& step : journal.Steps) {
        Require(step.Target == "b.raw" || step.Target == "b.sdt");
        if (step.Kind == TJournalStep::TKind::Rewrite)
            Require(OwnHiddenName(step.Incoming, step.Target) && step.Aside == TBankFiles::AsideName(step.Target));
        if (step.Kind == TJournalStep::TKind::Overwrite)
            Require(journal.Version == 1 ? OwnHiddenName(step.Saved, step.Target) : step.Saved.empty());
    }
    return 0;
}

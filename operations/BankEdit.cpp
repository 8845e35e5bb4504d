#include "operations/BankEdit.h"

#include "bank/IndexFile.h"

TBankEdit::TBankEdit(const std::string& dataPath, const std::vector<TIndexRecord>* expected, IBeforeImageKeeper* keeper)
    : change_(dataPath, keeper),
      index_(change_.OpenIndex()),
      data_(change_.OpenData()),
      expected_(expected),
      layout_(ScanIndex(index_, data_.Size(), {}, expected))
{
}

TIndexRecord TBankEdit::RecordAt(int64_t row)
{
    TIndexRecord record;
    ReadIndexRows(index_, row, {&record, 1});
    return record;
}

std::vector<TIndexRecord> TBankEdit::Rewrite(const std::vector<TRewriteStep>& steps, const TOperationProgress& progress)
{
    return RewriteBank(change_, data_, index_, layout_, steps, progress, expected_ != nullptr);
}

#include "operations/NoSuchSample.h"

TNoSuchSampleError::TNoSuchSampleError(int64_t row, int64_t count, bool appends)
    : TBankError(NoSuchSampleText(std::to_string(row + 1), count, appends)),
      row_(row),
      count_(count),
      appends_(appends)
{
}

std::string NoSuchSampleText(const std::string& number, int64_t count, bool appends)
{
    const std::string has = count == 0 ? "no samples" : count == 1 ? "1 sample" : std::to_string(count) + " samples";
    const std::string beyond = appends ? " (" + std::to_string(count + 1) + " appends)" : "";
    return "there is no sample " + number + ": the bank has " + has + beyond;
}

void RequireSampleRow(int64_t row, int64_t count)
{
    if (row < 0 || row >= count)
        throw TNoSuchSampleError(row, count);
}

void RequireInsertRow(int64_t before, int64_t count)
{
    if (before < 0 || before > count)
        throw TNoSuchSampleError(before, count, true);
}

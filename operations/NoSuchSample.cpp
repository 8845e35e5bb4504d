#include "operations/NoSuchSample.h"

TNoSuchSampleError::TNoSuchSampleError(int64_t row, int64_t count, bool appends)
    : TBankError(
          {.Kind = appends ? TMessageKind::NoSuchPlace : TMessageKind::NoSuchSample, .Numbers = {row + 1, count}}),
      row_(row),
      count_(count),
      appends_(appends)
{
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

#pragma once
// A sample number the bank does not have. It is found where the bank's
// count is known for certain: inside the change's lock, or the read's, so
// that a command looks at the index once and says it in one wording
// whichever command it is. The command line reports it as a usage error.

#include <cstdint>
#include <string>

#include "bank/BankError.h"

class TNoSuchSampleError : public TBankError {
public:
    // `row` counts from 0; `appends`: one past the last was a place too (insert).
    TNoSuchSampleError(int64_t row, int64_t count, bool appends = false);

    int64_t Row() const { return row_; }
    int64_t Count() const { return count_; }
    bool Appends() const { return appends_; }

private:
    int64_t row_;
    int64_t count_;
    bool appends_;
};

// Raises TNoSuchSampleError unless 0 <= row < count.
void RequireSampleRow(int64_t row, int64_t count);
// Raises it unless 0 <= before <= count: a sample, or one past the last.
void RequireInsertRow(int64_t before, int64_t count);

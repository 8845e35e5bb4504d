#include "operations/StaleBank.h"

#include <algorithm>

void RequireUnchanged(std::span<const TIndexRecord> records, std::span<const TIndexRecord> expected)
{
    if (!std::equal(records.begin(), records.end(), expected.begin(), expected.end()))
        throw TStaleBankError();
}

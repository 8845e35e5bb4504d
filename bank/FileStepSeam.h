#pragma once
// Where a test's fault injection sees every file step (open, create, size,
// at end, seek, read, write, copy, truncate, flush, link, rename, close)
// before it runs, to count it and to make a chosen one fail, write short or
// kill the process. The injection itself lives with the tests
// (tests/support/FaultInjection.h); in the product nothing is installed and a
// step costs one check of an empty pointer.

#include <cstdint>

namespace FileStepSeam {

enum class TStepKind { Other, Write };

// Returns the number of bytes a write-kind step should do before failing
// with DiskFull, or -1 to run normally; may throw TIoError, or kill.
using TObserver = int64_t (*)(TStepKind kind, int64_t bytes);

void Install(TObserver observer);

// Called by every file step before it runs.
int64_t Enter(TStepKind kind, int64_t bytes = 0);

}  // namespace FileStepSeam

#pragma once
// Tests make a chosen file step fail. Every file step (open, create, size, at
// end, seek, read, write, copy, truncate, flush, link, rename, close) counts
// itself here first, through the product's seam (bank/FileStepSeam.h); the
// armed step then does what it was armed with instead of running:
//   - fail: raise TIoError with the armed code;
//   - short write: a write or copy step does half its work and then fails
//     with DiskFull (any other step fails with DiskFull outright);
//   - kill: the process kills itself (SIGKILL, or TerminateProcess on
//     Windows), as a crash or kill -9 would, with no unwinding and no clean-up.
//
// Clean-up done while a failure unwinds (closing, removing temporary files,
// cutting an appended file back) does not count and cannot be made to fail.

#include <cstdint>

#include "bank/BankError.h"

namespace FaultInjection {

// Makes step number `step` (counted from 1 after the last Reset) fail with `code`.
void FailStep(int64_t step, TIoCode code);
// Makes step number `step` a short write.
void ShortWriteAt(int64_t step);
// Kills the process just before step number `step`.
void KillAt(int64_t step);

// Disarms any armed failure and restarts the count at 0.
void Reset();

// Steps counted since the last Reset.
int64_t StepsTaken();

}  // namespace FaultInjection

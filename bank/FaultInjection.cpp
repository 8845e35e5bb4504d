/*
 * Counts file steps and makes the one with the armed number fail.
 */
#include "FaultInjection.h"

#include <atomic>

#include "BankError.h"

namespace FaultInjection {
namespace {
std::atomic<int64_t> stepsTaken{0};
std::atomic<int64_t> armedStep{-1};
std::atomic<int> armedCode{0};
std::atomic<bool> armedShortWrite{false};
}  // namespace

void FailStep(int64_t step, int code)
{
    // The step number is stored last because it arms the fault, which by then has its code and
    // kind.
    armedCode = code;
    armedShortWrite = false;
    armedStep = step;
}

void ShortWriteAt(int64_t step)
{
    armedCode = IoCode::DiskFull;
    armedShortWrite = true;
    armedStep = step;
}

void Reset()
{
    armedStep = -1;
    armedShortWrite = false;
    stepsTaken = 0;
}

int64_t StepsTaken()
{
    return stepsTaken;
}

int64_t EnterStep(TStepKind kind, int64_t bytes)
{
    // Steps count from 1 until Reset(), so an armed number is met once.
    const int64_t step = ++stepsTaken;
    if (step != armedStep.load())
        return -1;
    if (armedShortWrite && kind == TStepKind::Write)
        return bytes / 2;
    throw TIoError(armedCode);
}

}  // namespace FaultInjection

// The file-step seam for programs that tests kill part-way (linked in place
// of bank/FaultInjection.cpp, which then never enters the program). Every
// file step counts itself as usual, but an armed step does not raise an
// error: the process kills itself just before it, as a crash or a kill -9
// would, with no unwinding and no clean-up.

#include <signal.h>

#include <atomic>

#include "FaultInjection.h"

namespace FaultInjection {
namespace {
std::atomic<int64_t> stepsTaken{0};
std::atomic<int64_t> deathStep{-1};
}  // namespace

void FailStep(int64_t step, int /*code*/)
{
    deathStep = step;
}

void ShortWriteAt(int64_t step)
{
    deathStep = step;
}

void Reset()
{
    deathStep = -1;
    stepsTaken = 0;
}

int64_t StepsTaken()
{
    return stepsTaken;
}

int64_t EnterStep(TStepKind /*kind*/, int64_t /*bytes*/)
{
    if (++stepsTaken == deathStep.load())
        ::raise(SIGKILL);
    return -1;
}

}  // namespace FaultInjection

#include "support/FaultInjection.h"

#include <atomic>

#include "bank/FileStepSeam.h"
#include "system/NativeProcess.h"

namespace FaultInjection {
namespace {

enum class TAction { Fail, ShortWrite, Kill };

std::atomic<int64_t> stepsTaken{0};
std::atomic<int64_t> armedStep{-1};
std::atomic<TIoCode> armedCode{TIoCode::DiskFull};
std::atomic<TAction> armedAction{TAction::Fail};

void Arm(int64_t step, TAction action, TIoCode code)
{
    armedCode = code;
    armedAction = action;
    armedStep = step;
}

}  // namespace

void FailStep(int64_t step, TIoCode code)
{
    Arm(step, TAction::Fail, code);
}

void ShortWriteAt(int64_t step)
{
    Arm(step, TAction::ShortWrite, TIoCode::DiskFull);
}

void KillAt(int64_t step)
{
    Arm(step, TAction::Kill, TIoCode::DiskFull);
}

void Reset()
{
    armedStep = -1;
    armedAction = TAction::Fail;
    stepsTaken = 0;
}

int64_t StepsTaken()
{
    return stepsTaken;
}

namespace {

int64_t EnterStep(FileStepSeam::TStepKind kind, int64_t bytes)
{
    const int64_t step = ++stepsTaken;
    if (step != armedStep.load())
        return -1;
    switch (armedAction.load()) {
    case TAction::Kill:
        Native::KillThisProcess();
    case TAction::ShortWrite:
        if (kind == FileStepSeam::TStepKind::Write)
            return bytes / 2;
        break;
    case TAction::Fail:
        break;
    }
    throw TIoError(armedCode);
}

// Counting starts with the first test that links this file.
const bool installed = (FileStepSeam::Install(&EnterStep), true);

}  // namespace

}  // namespace FaultInjection

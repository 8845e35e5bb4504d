#pragma once
// The faults a fault-matrix test makes each file step suffer in turn, with
// the text each must be reported by.

#include <cstdint>
#include <functional>
#include <string>

#include "bank/FaultInjection.h"

struct TFault {
    const char* Name;
    std::function<void(int64_t step)> Arm;
    std::string Text;
};

inline const TFault kFaults[] = {
    {"not found", [](int64_t step) { FaultInjection::FailStep(step, IoCode::FileNotFound); }, "File not found"},
    {"access denied", [](int64_t step) { FaultInjection::FailStep(step, IoCode::AccessDenied); }, "File access denied"},
    {"disk full", [](int64_t step) { FaultInjection::FailStep(step, IoCode::NoSpace); }, "I/O error 112"},
    {"short write", [](int64_t step) { FaultInjection::ShortWriteAt(step); }, "Disk full"},
};

// Steps a run takes with no fault armed.
inline int64_t CountFileSteps(const std::function<void()>& run)
{
    FaultInjection::Reset();
    run();
    const int64_t steps = FaultInjection::StepsTaken();
    FaultInjection::Reset();
    return steps;
}

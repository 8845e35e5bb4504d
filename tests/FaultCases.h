#pragma once
// The fault matrix: every file step of a run made to suffer each fault in
// turn, with the text each must be reported by: in English, as the window
// says it without a catalogue, and as soundbank says it (a full disk in the
// system's words, whichever way it is found).

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/FaultInjection.h"

struct TFault {
    const char* Name;
    std::function<void(int64_t step)> Arm;
    std::string Text;
    std::string Terminal;
};

inline const TFault kFaults[] = {
    {"not found", [](int64_t step) { FaultInjection::FailStep(step, IoCode::FileNotFound); }, "File not found",
     "File not found"},
    {"access denied", [](int64_t step) { FaultInjection::FailStep(step, IoCode::AccessDenied); }, "File access denied",
     "File access denied"},
    {"disk full", [](int64_t step) { FaultInjection::FailStep(step, IoCode::NoSpace); },
     "I/O error 112: the disk is full", "No space left on device"},
    {"short write", [](int64_t step) { FaultInjection::ShortWriteAt(step); }, "Disk full", "No space left on device"},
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

// One run of the matrix, failed at one step: what it raised (empty when it
// raised nothing) and where, for messages.
struct TFailedRun {
    const TFault& Fault;
    int64_t Step;
    std::string Error;
    std::string Where;
};

// Each fault at each file step of `run`, every time on a fresh World: `before`
// records what the world looks like, `failureText` gives the text of what the
// run raised, and `check(world, recorded, failedRun)` compares the world after
// with what was recorded. Returns the steps of a run without faults.
template <typename World, typename Run, typename Before, typename FailureText, typename Check>
int64_t RunFaultMatrix(const std::string& name, Run run, Before before, FailureText failureText, Check check)
{
    int64_t steps = 0;
    {
        World world;
        steps = CountFileSteps([&] { run(world); });
    }
    EXPECT_GT(steps, 2) << name;
    for (const TFault& fault : kFaults) {
        for (int64_t step = 1; step <= steps; ++step) {
            World world;
            const auto recorded = before(world);
            FaultInjection::Reset();
            fault.Arm(step);
            std::string error;
            try {
                run(world);
            } catch (...) {
                error = failureText();
            }
            FaultInjection::Reset();
            check(world, recorded,
                  TFailedRun{fault, step, error,
                             name + ", " + fault.Name + " at step " + std::to_string(step) + " of " +
                                 std::to_string(steps)});
        }
    }
    return steps;
}

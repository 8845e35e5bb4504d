#pragma once
// Thrown from a progress callback to stop a long command at the user's
// request. The command then unwinds as from any failure: a change is not
// made at all, and nothing is reported.

#include <stdexcept>

class TOperationCancelled : public std::runtime_error {
public:
    TOperationCancelled() : std::runtime_error("Cancelled") {}
};

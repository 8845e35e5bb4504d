#pragma once
// A command line that names no valid request: exit status 2, not 1.

#include <stdexcept>

class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

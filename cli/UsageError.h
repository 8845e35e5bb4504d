#pragma once
// A command line that names no valid request: exit status 2, not 1.

#include <stdexcept>

class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;  // the operation failed, or check found a problem
inline constexpr int Usage = 2;
inline constexpr int Interrupted = 130;  // stopped by Ctrl+C, as a shell reports SIGINT
}  // namespace ExitStatus

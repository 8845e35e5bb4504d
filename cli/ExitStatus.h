#pragma once
// What soundbank's exit status says.

namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;  // the operation failed, or check found a problem
inline constexpr int Usage = 2;
inline constexpr int Interrupted = 130;  // stopped by Ctrl+C, as a shell reports SIGINT
}  // namespace ExitStatus

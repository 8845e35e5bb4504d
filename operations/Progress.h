#pragma once
// Progress of a long file operation: bytes done of bytes in all.

#include <cstdint>
#include <functional>

using TOperationProgress = std::function<void(int64_t done, int64_t total)>;

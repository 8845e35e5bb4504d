#include "bank/HugePages.h"

#include <cstdint>

#include "system/NativeProcess.h"

namespace {
// Below this a buffer spans no whole huge page worth asking for.
constexpr std::size_t kWorthAsking = 4 << 20;
constexpr std::uintptr_t kPage = 4096;
}  // namespace

void AskForHugePages(void* start, std::size_t bytes)
{
    if (bytes < kWorthAsking)
        return;
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kPage - 1);
    Native::AdviseHugePages(reinterpret_cast<void*>(first), end - first);
}

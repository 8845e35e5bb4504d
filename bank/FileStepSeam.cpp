/*
 * Keeps one observer in an atomic pointer and passes each step to it; with none installed, Enter()
 * returns -1.
 */
#include "bank/FileStepSeam.h"

#include <atomic>

namespace FileStepSeam {
namespace {
std::atomic<TObserver> observer{nullptr};
}

void Install(TObserver installed)
{
    observer = installed;
}

int64_t Enter(TStepKind kind, int64_t bytes)
{
    const TObserver current = observer.load(std::memory_order_relaxed);
    return current ? current(kind, bytes) : -1;
}

}  // namespace FileStepSeam

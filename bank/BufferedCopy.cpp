#include "bank/BufferedCopy.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int64_t kBlockBytes = 1 << 20;

}  // namespace

void CopyBytesBuffered(TFile& from, int64_t fromOffset, int64_t count, TFile& to, std::span<const uint8_t> before,
                       std::span<const uint8_t> after, const TProgressFn& progress)
{
    if (count < 0 || fromOffset < 0)
        throw TIoError(IoCode::NegativeSeek, from.NamedInErrors());
    const auto head = static_cast<int64_t>(before.size());
    const auto tail = static_cast<int64_t>(after.size());
    const int64_t capacity = std::min(head + count + tail, std::max(kBlockBytes, head + tail));
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(
        static_cast<std::size_t>(std::max<int64_t>(capacity, 1)));
    int64_t filled = head;
    std::copy(before.begin(), before.end(), buffer.get());
    from.Seek(fromOffset);
    int64_t done = 0;
    for (;;) {
        const int64_t chunk = std::min(count - done, capacity - filled);
        if (chunk > 0) {
            from.ReadExactly(buffer.get() + filled, chunk);
            filled += chunk;
            done += chunk;
        }
        const bool last = done == count && filled + tail <= capacity;
        if (last) {
            std::copy(after.begin(), after.end(), buffer.get() + filled);
            filled += tail;
        }
        if (filled > 0)
            to.WriteExactly(buffer.get(), filled);
        filled = 0;
        if (progress && chunk > 0)
            progress(done);
        if (last)
            return;
    }
}

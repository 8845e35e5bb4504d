#include "transactions/StreamChecksum.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

uint64_t RotateLeft(uint64_t v, int bits)
{
    return (v << bits) | (v >> (64 - bits));
}

uint64_t LittleEndianWord(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

uint64_t Round(uint64_t lane, uint64_t word)
{
    return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

}  // namespace

TStreamChecksum::TStreamChecksum()
    : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1}
{
}

void TStreamChecksum::AddStripe(const uint8_t* stripe)
{
    lanes_[0] = Round(lanes_[0], LittleEndianWord(stripe));
    lanes_[1] = Round(lanes_[1], LittleEndianWord(stripe + 8));
    lanes_[2] = Round(lanes_[2], LittleEndianWord(stripe + 16));
    lanes_[3] = Round(lanes_[3], LittleEndianWord(stripe + 24));
}

void TStreamChecksum::Add(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    length_ += count;
    if (pendingCount_ > 0) {
        const std::size_t take = count < kStripe - pendingCount_ ? count : kStripe - pendingCount_;
        std::memcpy(pending_ + pendingCount_, p, take);
        pendingCount_ += take;
        p += take;
        count -= take;
        if (pendingCount_ < kStripe)
            return;
        AddStripe(pending_);
        pendingCount_ = 0;
    }
    // The lanes in locals, so that the four rounds of a stripe run side by side.
    uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (; count >= kStripe; p += kStripe, count -= kStripe) {
        a = Round(a, LittleEndianWord(p));
        b = Round(b, LittleEndianWord(p + 8));
        c = Round(c, LittleEndianWord(p + 16));
        d = Round(d, LittleEndianWord(p + 24));
    }
    lanes_[0] = a;
    lanes_[1] = b;
    lanes_[2] = c;
    lanes_[3] = d;
    std::memcpy(pending_, p, count);
    pendingCount_ = count;
}

uint64_t TStreamChecksum::Value() const
{
    uint64_t hash = RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) + RotateLeft(lanes_[2], 12) +
        RotateLeft(lanes_[3], 18);
    hash ^= length_;
    for (std::size_t k = 0; k < pendingCount_; ++k)
        hash = (hash ^ pending_[k]) * kPrime3;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

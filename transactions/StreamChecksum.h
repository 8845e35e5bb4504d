#pragma once
// A 64-bit checksum of a stream of bytes, fed in pieces of any size: what a
// journal carries over the old bytes it saves, so that recovery writes back
// nothing that was torn or changed on the disk. Four independent lanes of
// multiply-rotate rounds over 8-byte words keep it near memory speed (16 MiB
// in about a millisecond), where byte-wise FNV-1a would take several. Not for
// security: a planted journal is refused by who owns it (HiddenFileTrust.h).

#include <cstddef>
#include <cstdint>

class TStreamChecksum {
public:
    TStreamChecksum();
    void Add(const void* bytes, std::size_t count);
    // The checksum of everything added so far; more may be added after.
    uint64_t Value() const;

    static uint64_t Of(const void* bytes, std::size_t count)
    {
        TStreamChecksum sum;
        sum.Add(bytes, count);
        return sum.Value();
    }

private:
    static constexpr std::size_t kStripe = 32;
    void AddStripe(const uint8_t* stripe);

    uint64_t lanes_[4];
    uint64_t length_ = 0;
    uint8_t pending_[kStripe];  // a stripe begun and not yet whole
    std::size_t pendingCount_ = 0;
};

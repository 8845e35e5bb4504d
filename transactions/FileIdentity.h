#pragma once
// What recovery checks before it touches a file: that it is still the file a
// killed command left, not one changed since by someone else. Its length and
// a fingerprint of its first and last 64 KiB, which survive the folder being
// moved or copied (inode numbers and times do not).

#include <cstdint>
#include <optional>
#include <string>

#include "bank/Fnv1a.h"

struct TFileIdentity {
    int64_t Size = 0;
    uint64_t Fingerprint = 0;

    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The identity of the file's first `length` bytes (all of it when negative);
// nothing when the file does not exist or is shorter. Other failures raise
// TIoError. Reads at most 128 KiB, outside the file-step count.
std::optional<TFileIdentity> IdentityOf(const std::string& path, int64_t length = -1);


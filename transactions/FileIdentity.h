#pragma once
// What recovery checks before it touches a file: that it is still the file a
// killed command left, not one changed since by someone else, and which of a
// change's two versions of a file lies under which name. Its length and a
// fingerprint of its first and last 64 KiB, which survive the folder being
// moved or copied (inode numbers and times do not).
//
// A fingerprint samples bytes; it is not an identity: a rewrite that changes
// only the middle of a file over 128 KiB leaves the old and the new version
// with the same ends. Where a change's two versions share length and
// fingerprint, it takes a digest of every byte of both (TellApart), and from
// then on a file is that version only if its digest agrees too. Two versions
// whose digests agree as well are byte for byte the same (but for a 64-bit
// coincidence), and taking one for the other changes nothing.

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    int64_t Size = 0;
    uint64_t Fingerprint = 0;
    // Of every byte (TStreamChecksum), where the ends alone could not tell it from its other version.
    std::optional<uint64_t> Digest;

    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The identity of the file's first `length` bytes (all of it when negative),
// without a digest; nothing when the file does not exist or is shorter.
// Other failures raise TIoError. Reads at most 128 KiB, outside the
// file-step count.
std::optional<TFileIdentity> IdentityOf(const std::string& path, int64_t length = -1);

// The identity of the whole file with its digest: every byte read.
std::optional<TFileIdentity> WholeIdentityOf(const std::string& path);

// Whether `path` is now the whole file `expected` describes: its length and
// fingerprint, and its digest where `expected` has one. False when there is
// no such file; other failures raise TIoError.
bool HoldsFile(const std::string& path, const TFileIdentity& expected);

// Gives `a` and `b`, the identities of the whole files at `pathA` and
// `pathB`, digests where length and fingerprint alone would take one for
// the other. Reads both files whole in that case, outside the file-step count.
void TellApart(TFileIdentity& a, const std::string& pathA, TFileIdentity& b, const std::string& pathB);

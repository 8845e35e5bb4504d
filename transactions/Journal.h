#pragma once
// The journal a change writes beside its bank before it touches the bank's
// files: how to take the change back, and how to know that doing so is safe.
//
// It names only the bank's own files, by name within the bank's folder
// (never a path), and records for each file what the killed command left:
//   - a rewrite: the finished new version under its temporary name, the name
//     the old file is set aside under, and the identities of the old and the
//     new file, so recovery can tell which is where (with digests of both
//     where their ends alone are alike, FileIdentity.h);
//   - an append: the length the file had, the length it was to reach, and a
//     fingerprint of what it held before;
//   - an overwrite (a change in place): the stretches of the file about to be
//     written over, the lengths before and after, a fingerprint of the bytes
//     before the first stretch, which the change does not touch, and the old
//     bytes of the stretches themselves, with their checksum.
// Encoded in binary (any name works: tabs, newlines, UTF-8), with a version
// and a checksum of its own, so that a damaged journal is never obeyed.
//
// Version 3, written now, is version 2 with a rewrite's identities carrying
// a digest of the whole file where one was taken (a flag and the digest).
// Version 2, written by the previous release and still followed (with
// identities of length and ends alone): a header (magic, version, the header's length, the
// steps, an FNV-1a checksum of all that), then each overwrite step's saved
// bytes back to back, in step order, each step's under a checksum of its own
// (StreamChecksum.h) kept in the header. The file is exactly that long. The
// saved bytes may be as long as the data file, so they are never read whole:
// recovery checks them block by block before it writes anything back, and
// then copies them from the journal.
// Version 1, written by an earlier release and still followed: the whole
// journal under one checksum at its end, an overwrite's old bytes in a
// temporary file beside the bank that the journal names (with its identity).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "transactions/FileIdentity.h"

inline constexpr uint32_t kJournalVersion = 3;
// A version-1 journal, and a version-2 journal's header: far more than any change lists.
inline constexpr std::size_t kLongestJournal = 1 << 20;
inline constexpr uint32_t kMostRegions = 1 << 15;

// A stretch of a file: `Length` bytes from `Offset`.
struct TByteRange {
    int64_t Offset = 0;
    int64_t Length = 0;

    friend bool operator==(const TByteRange&, const TByteRange&) = default;
};

struct TJournalStep {
    enum class TKind : uint8_t { Rewrite = 1, Append = 2, Overwrite = 3 } Kind = TKind::Rewrite;
    std::string Target;  // the bank file's name

    // Rewrite
    std::string Incoming;  // the new version's temporary name
    std::string Aside;     // where the old file is set aside
    bool HadOld = false;
    TFileIdentity Old;
    TFileIdentity New;

    // Append and Overwrite
    int64_t OldLength = 0;
    int64_t NewLength = 0;
    // Append: of the first OldLength bytes; Overwrite: of those before the first stretch.
    uint64_t OldFingerprint = 0;

    // Overwrite: the stretches, in order, apart, within OldLength; their old
    // bytes lie back to back inside the journal from SavedAt, under
    // SavedChecksum (version 2), or in the temporary file `Saved` (version 1).
    std::vector<TByteRange> Regions;
    std::string Saved;
    TFileIdentity SavedIdentity;
    int64_t SavedAt = 0;
    uint64_t SavedChecksum = 0;

    friend bool operator==(const TJournalStep&, const TJournalStep&) = default;
};

struct TJournal {
    std::string DataName;  // whose journal this is
    std::vector<TJournalStep> Steps;
    uint32_t Version = kJournalVersion;  // older only as read from earlier releases' journals

    friend bool operator==(const TJournal&, const TJournal&) = default;
};

// A journal that cannot be decoded: damaged, cut short, or not ours. Its text
// says why, inside the refusal to follow it (RefuseRecovery).
class TJournalDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where an overwrite step's untouched start ends: its first stretch, or the old end.
int64_t UntouchedLength(const TJournalStep& step);
// How many old bytes an overwrite step saves: its stretches' lengths together.
int64_t SavedLength(const TJournalStep& step);

// Fills `buffer` with up to `count` bytes of the journal from `offset`;
// returns how many there were (fewer only at its end). May raise TIoError.
using TJournalRead = std::function<int64_t(int64_t offset, void* buffer, int64_t count)>;

// Decodes the journal of `size` bytes that `read` gives, of any version,
// and checks every byte recovery relies on, the saved bytes included, in
// bounded memory: TJournalDamaged for anything else than what this program
// writes. Each overwrite step's SavedAt says where its saved bytes lie.
TJournal DecodeJournal(int64_t size, const TJournalRead& read);
// The same for a journal held whole.
TJournal DecodeJournal(std::string_view bytes);

// The journal's bytes in its own version: for versions 2 and 3 with each overwrite
// step's `saved` bytes after the header (the checksums and SavedAt are
// computed here), for version 1 the whole journal. For tests and seeds; the
// program writes its journals with WriteJournal.
std::string EncodeJournal(TJournal journal, const std::vector<std::string>& saved = {});

// Writes the journal whole under a temporary name, flushes it and renames it
// into place, then flushes the folder: a journal that exists is complete.
// The old bytes of each overwrite step are copied into it from
// `savedFrom[k]` (the k-th step's bank file, still as it was), block by
// block, and the steps' SavedAt and SavedChecksum filled in. A failure
// leaves no journal, and nothing of the change has been done yet. Returns
// the journal still open, so that the change can take itself back from the
// bytes it saved even if the journal's name is moved or removed under it.
TFile WriteJournal(const std::string& path, TJournal& journal, const std::vector<TFile*>& savedFrom = {});

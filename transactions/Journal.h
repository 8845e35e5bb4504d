#pragma once
// The journal a change writes beside its bank before it touches the bank's
// files: how to take the change back, and how to know that doing so is safe.
//
// It names only the bank's own files, by name within the bank's folder
// (never a path), and records for each file what the killed command left:
//   - a rewrite: the finished new version under its temporary name, the name
//     the old file is set aside under, and the identities of the old and the
//     new file, so recovery can tell which is where;
//   - an append: the length the file had, the length it was to reach, and a
//     fingerprint of what it held before;
//   - an overwrite (a change in place): the stretches of the file about to be
//     written over, the temporary file their old bytes were saved to (and its
//     identity), the lengths before and after, and a fingerprint of the bytes
//     before the first stretch, which the change does not touch.
// Encoded in binary (any name works: tabs, newlines, UTF-8), with a version
// and a checksum of its own, so that a damaged journal is never obeyed.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankError.h"
#include "transactions/FileIdentity.h"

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
    // bytes lie back to back in the temporary file `Saved`.
    std::vector<TByteRange> Regions;
    std::string Saved;
    TFileIdentity SavedIdentity;

    friend bool operator==(const TJournalStep&, const TJournalStep&) = default;
};

struct TJournal {
    std::string DataName;  // whose journal this is
    std::vector<TJournalStep> Steps;

    friend bool operator==(const TJournal&, const TJournal&) = default;
};

// A journal that cannot be decoded: damaged, cut short, or not ours.
class TJournalDamaged : public TBankError {
public:
    using TBankError::TBankError;
};

inline constexpr uint32_t kJournalVersion = 1;
inline constexpr std::size_t kLongestJournal = 1 << 20;
inline constexpr uint32_t kMostRegions = 1 << 15;

// Where an overwrite step's untouched start ends: its first stretch, or the old end.
int64_t UntouchedLength(const TJournalStep& step);

std::string EncodeJournal(const TJournal& journal);
TJournal DecodeJournal(std::string_view bytes);

// Writes the journal whole under a temporary name, flushes it and renames it
// into place, then flushes the folder: a journal that exists is complete. A
// failure leaves no journal, and nothing of the change has been done yet.
void WriteJournal(const std::string& path, const TJournal& journal);

#pragma once
// Small helpers for tests that work on real files in a fresh folder.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/IndexRecord.h"

using TBytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed with its contents.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, sorted (hidden ones included).
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

TBytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const TBytes& bytes);

// Little-endian 16-bit samples as bytes.
TBytes Pcm16(const std::vector<int16_t>& samples);
// n distinct bytes starting at `first` (wrapping), to tell samples apart.
TBytes Pattern(std::size_t n, uint8_t first);

TBytes EncodeRecords(const std::vector<TIndexRecord>& records);

// A canonical 44-byte-header WAV file of 16-bit mono audio.
TBytes CanonicalWav(const TBytes& audio, int32_t rate);

// Writes a back-to-back bank: data file `dataPath` and its index.
std::vector<TIndexRecord> WriteBank(const std::string& dataPath, const std::vector<TBytes>& samples,
                                    int32_t rate = 22050);

// Both bank files' bytes, to compare before and after.
struct TBankSnapshot {
    TBytes Data;
    TBytes Index;
    friend bool operator==(const TBankSnapshot&, const TBankSnapshot&) = default;
};
TBankSnapshot SnapshotBank(const std::string& dataPath);

// Mode 0444 (the read-only attribute on Windows), as chmod would set it.
void MakeReadOnly(const std::string& path);

int64_t FileSize(const std::string& path);
// The last record of an index file.
TBytes ReadIndexBytesTail(const std::string& indexPath);

#pragma once
// A file as its metadata shows it now: which file (device and inode), its
// length, and its modification and change times to the nanosecond. Any
// write, cut, or rename over the name moves one of them, at no cost to read:
// how a reader without the lock, an undo history, and a sound file checked
// before it is copied tell that another program changed a file meanwhile,
// even where the bytes a fingerprint samples stayed the same.

#include <cstdint>
#include <optional>
#include <string>

struct TFileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;

    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// Nothing when the file does not exist; other failures raise TIoError.
// An open file's stamp is TFile::Stamp().
std::optional<TFileStamp> StampOf(const std::string& path);

#pragma once
// A folder that a batch of output files is written to (every sample of a
// bank, say). What TOutputFile does for each file on its own that is about
// the folder as a whole is done here once: the temporary files of writers
// that died are looked for when the folder is taken, not for every file
// (which made a batch of n files list the folder n times).
//
// Files are flushed and named in groups: each complete file is held, unnamed,
// until a group is full; then every file of the group is flushed (each with
// fsync, or a large group with its filesystem at once), then each takes its
// name. The folder, which holds the names, is flushed once, at the end of the
// batch. Each file is on the disk before it takes its name, as a file written
// alone, so a crash shows it complete or not at all; but the disk no longer
// waits for a journal commit and a cache flush of its own for every small
// file (1-3 ms each here), where `split` followed by `sync` pays for one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "transactions/FinishedOutput.h"
#include "transactions/ProtectedOutput.h"

class TOutputFolder {
public:
    // Files held at once: at most half the descriptors the process still has
    // free when the batch begins (each file is held open until it is named),
    // and at least one; and few enough bytes that the group's flush starts
    // early. Each group costs the disk a flush: 40
    // groups of 256 made 10,000 small files take 1.3 times as long as 3 of
    // 4096 here.
    static constexpr std::size_t kLargestGroup = 4096;
    static constexpr int64_t kGroupBytes = 64 << 20;
    // From this many files a group is flushed with its filesystem in one
    // flush (syncfs), as `sync` after `split` does: a flush of each file
    // costs the disk a cache flush each even when one journal commit covered
    // them all. A failure there is looked for file by file, to name the file.
    // Once a batch has flushed its filesystem, its later groups are flushed so
    // whatever their size.
    static constexpr std::size_t kFlushFilesystemFrom = 32;

    // The folder must exist. `protectedFiles`: the bank's own files, which no
    // output of the batch may be (looked at once: TProtectedFiles).
    TOutputFolder(const std::string& folder, const std::vector<std::string>& protectedFiles);
    // Flushes and names the files still held, quietly (those whose flush
    // fails are dropped), so that a batch that stops on a failure keeps every
    // file finished before it, as files written one by one would.
    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    // Whether `folder` is this one: spelt as it was given, or the same folder
    // by identity.
    bool Is(const std::string& folder) const;
    const TProtectedFiles& Protected() const { return protected_; }
    // Takes a finished file of the batch; it takes its name at the next
    // FlushGroup or Sync.
    void Hold(TFinishedOutput output);
    // Whether a group is due: the caller runs FlushGroup between two files,
    // so that a failure there is not taken for the next file's.
    bool GroupFull() const { return held_.size() >= groupSize_ || heldBytes_ >= kGroupBytes; }
    // Flushes the files held and puts them in place; their names reach the
    // disk with the folder's flush in Sync. On a failure, the files flushed
    // before it are still put in place.
    void FlushGroup();
    // FlushGroup, then flushes the folder if any file took its name in it
    // since the last Sync: at the end of the batch.
    void Sync();

private:
    std::string path_;
    TProtectedFiles protected_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    std::size_t groupSize_;
    std::vector<TFinishedOutput> held_;
    int64_t heldBytes_ = 0;
    bool namesUnflushed_ = false;
    bool flushedFilesystem_ = false;
};

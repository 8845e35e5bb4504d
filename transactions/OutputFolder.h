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
// name, then the folder is flushed once. Each file is on the disk before it
// takes its name, as a file written alone, so a crash shows it complete or
// not at all; but the disk no longer waits for a journal commit and a cache
// flush of its own for every small file (1-3 ms each here), where `split`
// followed by `sync` pays for one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "transactions/OutputFile.h"

// "<stem>.<digits>.out.tmp": an output file's temporary name while it is written.
inline constexpr char kOutputTemporarySuffix[] = ".out.tmp";

// Removes the temporary files of writers that died before their output was
// complete: those of our own whose lock can be taken (the writer holds it).
// Only those of the output named `name`, or with an empty `name` those of
// every output in the folder.
void RemoveDeadOutputWriters(const std::string& folder, const std::string& name);

class TOutputFolder {
public:
    // Files held at once: few enough to stay far below any limit of open
    // files, and few enough bytes that the group's flush starts early.
    static constexpr std::size_t kGroupSize = 256;
    static constexpr int64_t kGroupBytes = 64 << 20;
    // From this many files a group is flushed with its filesystem in one
    // flush (syncfs), as `sync` after `split` does: a flush of each file
    // costs the disk a cache flush each even when one journal commit covered
    // them all. A failure there is looked for file by file, to name the file.
    static constexpr std::size_t kFlushFilesystemFrom = 32;

    // The folder must exist.
    explicit TOutputFolder(const std::string& folder);
    // Flushes and names the files still held, quietly (those whose flush
    // fails are dropped), so that a batch that stops on a failure keeps every
    // file finished before it, as files written one by one would.
    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    // Whether `folder` is this one (by identity, not by spelling).
    bool Is(const std::string& folder) const;
    // Takes a finished file of the batch; it takes its name at the next Sync.
    void Hold(TFinishedOutput output);
    // Whether a group is due: the caller runs Sync between two files, so that
    // a failure there is not taken for the next file's.
    bool GroupFull() const { return held_.size() >= kGroupSize || heldBytes_ >= kGroupBytes; }
    // Flushes the files held, puts them in place and flushes the folder. On a
    // failure, the files flushed before it are still put in place.
    void Sync();

private:
    std::string path_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    std::vector<TFinishedOutput> held_;
    int64_t heldBytes_ = 0;
};

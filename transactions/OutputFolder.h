#pragma once
// A folder that a batch of output files is written to (every sample of a
// bank, say). What TOutputFile does for each file on its own that is about
// the folder as a whole is done here once: the temporary files of writers
// that died are looked for when the folder is taken, not for every file
// (which made a batch of n files list the folder n times), and the folder's
// entries reach the disk once, when the batch ends, not after every file.
// Each file is still on the disk before it takes its name, so a crash shows
// it complete or not at all.

#include <string>

#include <sys/types.h>

// "<stem>.<digits>.out.tmp": an output file's temporary name while it is written.
inline constexpr char kOutputTemporarySuffix[] = ".out.tmp";

// Removes the temporary files of writers that died before their output was
// complete: those of our own whose lock can be taken (the writer holds it).
// Only those of the output named `name`, or with an empty `name` those of
// every output in the folder.
void RemoveDeadOutputWriters(const std::string& folder, const std::string& name);

class TOutputFolder {
public:
    // The folder must exist.
    explicit TOutputFolder(const std::string& folder);
    // Flushes the entries of files committed since the last Sync, quietly.
    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    // Whether `folder` is this one (by identity, not by spelling).
    bool Is(const std::string& folder) const;
    // A file was put in place here; its name reaches the disk at the next Sync.
    void Committed() { unsynced_ = true; }
    // The names of the files committed so far reach the disk.
    void Sync();

private:
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool unsynced_ = false;
};

#pragma once
// A FUSE filesystem for one test that passes everything through to a scratch
// folder and records, in order, every change made through it and every
// flush (FsRecording.h): what a power cut could lose is then worked out from
// the recording (PowerCutStates.h), after the command has run.
//
// One flat folder: the files put in Backing() before Mount() (names that are
// links of one file stay one file), and those the command makes; no
// subfolders. Served by a thread of this process (libfuse3), so the recording
// needs no file of its own, and a command run in this process is recorded as
// well as one run by a child. Needs /dev/fuse and the right to mount (root,
// or fusermount3 for others); Mount() says whether it worked and Failure() why not.

#include <memory>
#include <string>
#include <thread>

#include "FsRecording.h"
#include "TestFiles.h"

class TRecordingFilesystem {
public:
    // Without `renameExchange`, renameat2's RENAME_EXCHANGE fails with EINVAL,
    // as on exFAT, FAT and many network mounts.
    explicit TRecordingFilesystem(bool renameExchange = true);
    ~TRecordingFilesystem();  // unmounts
    TRecordingFilesystem(const TRecordingFilesystem&) = delete;
    TRecordingFilesystem& operator=(const TRecordingFilesystem&) = delete;

    // Why no such filesystem can be mounted here; empty when one may be.
    static std::string Unavailable();

    // Where the starting files go, before Mount().
    const std::string& Backing() const { return backing_.Path(); }
    // Takes the starting files as they are and mounts; false with Failure() on failure.
    bool Mount();
    const std::string& Failure() const { return failure_; }

    const std::string& Path() const { return mountPoint_.Path(); }
    std::string operator/(const std::string& name) const { return mountPoint_ / name; }

    // How many operations are recorded so far: once a command's calls have
    // returned, where its operations end and the next command's begin.
    std::size_t OperationsSoFar() const;

    // Unmounts (waiting for no one) and gives what was recorded.
    TFsRecording Unmount();

    struct TState;  // what the serving thread keeps

private:
    TTempDir backing_;
    TTempDir mountPoint_;
    std::unique_ptr<TState> state_;
    struct fuse* fuse_ = nullptr;
    std::thread loop_;
    bool mounted_ = false;
    std::string failure_;
};

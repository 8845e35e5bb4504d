#pragma once
// A small tmpfs mounted for one test, so that a full disk, a full inode table
// or a read-only filesystem is real and not simulated. Needs the right to
// mount (root here); Mounted() says whether it worked and Failure() why not.

#include <cstdint>
#include <string>

#include "TestFiles.h"

class TScratchFilesystem {
public:
    // `options` as for mount -o, e.g. "size=1m,nr_inodes=64".
    explicit TScratchFilesystem(const std::string& options);
    ~TScratchFilesystem();  // unmounts
    TScratchFilesystem(const TScratchFilesystem&) = delete;
    TScratchFilesystem& operator=(const TScratchFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Failure() const { return failure_; }

    const std::string& Path() const { return mountPoint_.Path(); }
    std::string operator/(const std::string& name) const { return mountPoint_ / name; }
    std::vector<std::string> Names() const { return mountPoint_.Names(); }

    // Remounts read-only; false (with Failure() set) when that fails.
    bool RemountReadOnly();

    int64_t BlockSize() const;
    int64_t FreeBlocks() const;
    int64_t FreeInodes() const;

    // Removes every file in the filesystem's top folder.
    void RemoveAllFiles() const;

private:
    TTempDir mountPoint_;
    bool mounted_ = false;
    std::string failure_;
};

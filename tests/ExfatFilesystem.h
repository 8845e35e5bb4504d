#pragma once
// A real exFAT filesystem for one test, through FUSE on a loop device: no
// hard links, no renameat2 exchange, no O_TMPFILE, as on FAT drives, many
// network mounts and memory cards. Needs root and exfatprogs and exfat-fuse;
// Mounted() says whether it worked and Failure() why not.

#include <string>

#include "TestFiles.h"

// Who may use the mounted filesystem: root alone, or other users too, who
// may then read it but not write it (its files and folders root's, 0755).
enum class TExfatUsers { RootAlone, OthersRead };

class TExfatFilesystem {
public:
    explicit TExfatFilesystem(TExfatUsers users = TExfatUsers::RootAlone);
    ~TExfatFilesystem();
    TExfatFilesystem(const TExfatFilesystem&) = delete;
    TExfatFilesystem& operator=(const TExfatFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Failure() const { return failure_; }
    const std::string& Path() const { return mountPoint_.Path(); }
    std::string operator/(const std::string& name) const { return mountPoint_ / name; }

private:
    bool Run(const std::string& command, const std::string& what);

    TTempDir image_;
    TTempDir mountPoint_;
    std::string loop_;
    bool mounted_ = false;
    std::string failure_;
};

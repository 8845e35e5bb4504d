#pragma once
// Keeps two of our processes from changing, or repairing, one bank at once.
//
// A command that changes a bank holds a TBankChange from its start to its
// end. Taking it waits for any other command changing a bank in the same
// folder, then finishes what a command killed half-way left behind (see
// SafeRewrite.h). The lock is an flock on the bank's folder, so it dies with
// its process; where the filesystem has no such locks, commands go unlocked.

#include <string>

class TBankChange {
public:
    explicit TBankChange(const std::string& dataPath);
    ~TBankChange();
    TBankChange(const TBankChange&) = delete;
    TBankChange& operator=(const TBankChange&) = delete;

private:
    int folderFd_ = -1;
};

// For commands that only read: repairs a bank left half-changed by a killed
// command, unless a live command is changing a bank in its folder right now.
void RecoverInterruptedCommit(const std::string& dataPath);

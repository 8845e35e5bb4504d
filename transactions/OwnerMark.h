#pragma once
// Telling a live process's hidden files from a dead one's.
//
// A process that keeps files beside a bank between commands (an undo
// history) holds a mark: a hidden file it keeps locked while it lives. Its
// files carry the mark's name, and another command removes them only when it
// can take the mark's lock itself, that is when the owner is gone. A process
// id would not do: another pid namespace (a container, a sandboxed app) or
// another machine sharing the folder sees other processes, and ids are reused.

#include <string>

#include "bank/BankFiles.h"
#include "system/NativeFiles.h"

class TOwnerMark {
public:
    // Creates and locks a new mark beside the bank.
    explicit TOwnerMark(const TBankFiles& files);
    ~TOwnerMark();
    TOwnerMark(const TOwnerMark&) = delete;
    TOwnerMark& operator=(const TOwnerMark&) = delete;

    // The 16 hex digits the owner's files are named with.
    const std::string& Owner() const { return owner_; }

private:
    std::string path_;
    std::string owner_;
    Native::THandle fd_ = Native::kNoHandle;
};

// Whether the mark at `path` is held by a live process. A mark that is not
// there, or that can be locked, has no live owner.
bool MarkHeld(const std::string& path);

#pragma once
// Keeps programs from changing one bank at once, and readers from seeing a
// bank half-changed.
//
// A command that changes a bank holds its exclusive lock from before it reads
// the index to after its commit; a reader holds the shared lock just long
// enough to take a consistent view (read the index, open the data file: an
// open file keeps its bytes even when a commit puts a new one in its place).
// The lock is an flock (on Windows a byte-range lock, NativeFiles.h) on the
// bank's own lock file (see TBankFiles), so banks side by side never wait
// for each other, and a killed holder's lock dies with it. The exclusive
// holder removes the lock file when it lets go, so no lock file stays beside
// a bank after a change.
//
// Waiting has a bound: past it the lock fails with a message that says which
// bank it waited for. A lock file that cannot be made or opened is an error,
// never skipped, except for a reader who cannot write the folder while no
// lock file is there: such a reader goes on without the lock and checks,
// after reading, that the bank did not change meanwhile (ReadBank).

#include <chrono>
#include <string>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "system/NativeFiles.h"

enum class TLockMode { Shared, Exclusive };

class TBankLock {
public:
    TBankLock(const TBankFiles& files, TLockMode mode);
    ~TBankLock();
    TBankLock(TBankLock&& other) noexcept;
    TBankLock& operator=(TBankLock&&) = delete;
    TBankLock(const TBankLock&) = delete;
    TBankLock& operator=(const TBankLock&) = delete;

    TLockMode Mode() const { return mode_; }
    // False for a reader in a folder it cannot write, where no lock file
    // was there to take: it must check what it read (ReadBank).
    bool Held() const { return fd_ != Native::kNoHandle; }
    // Turns a shared lock exclusive if no one else holds the bank, without
    // waiting. On false the lock may be lost: call only when done reading.
    bool TryExclusive() noexcept;
    // Lets go early; the destructor then does nothing.
    void Release() noexcept;

private:
    std::string path_;
    TLockMode mode_;
    Native::THandle fd_ = Native::kNoHandle;
};

// How long a lock is waited for; tests shorten it.
void SetLongestLockWait(std::chrono::milliseconds wait);
std::chrono::milliseconds LongestLockWait();

// The failure of a wait for another program's change that ran past LongestLockWait().
TBankError WaitedTooLong(const TBankFiles& files);

// Told once, after a second of waiting, what a lock waits for, so that a
// front end can say so ("Waiting for another program to finish changing ...").
using TLockWaitNotice = void (*)(const std::string& bankPath);
void SetLockWaitNotice(TLockWaitNotice notice);

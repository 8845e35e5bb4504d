#include "transactions/ReaderShare.h"

#include <chrono>
#include <thread>

#include "bank/BankError.h"
#include "system/NativeFiles.h"
#include "transactions/BankLock.h"

void ShareForReading(TFile& data, const TBankFiles& files)
{
    const auto giveUp = std::chrono::steady_clock::now() + LongestLockWait();
    while (const Native::TError err = Native::TryLock(data.Handle(), Native::TLockKind::Shared)) {
        if (Native::ErrorKindOf(err) != Native::TErrorKind::LockHeld) {
            // A filesystem without locks has no one writing in place either.
            if (Native::ErrorKindOf(err) == Native::TErrorKind::Unsupported)
                return;
            throw IoErrorFromErrno(err, files.DataPath());
        }
        if (std::chrono::steady_clock::now() > giveUp)
            throw WaitedTooLong(files);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TakeForWritingInPlace(TFile& file)
{
    const Native::TError err = Native::TryLock(file.Handle(), Native::TLockKind::Exclusive);
    return err == 0 || Native::ErrorKindOf(err) != Native::TErrorKind::LockHeld;
}

#include "transactions/ReaderShare.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "bank/BankError.h"
#include "transactions/BankLock.h"

void ShareForReading(TFile& data, const TBankFiles& files)
{
    const auto giveUp = std::chrono::steady_clock::now() + LongestLockWait();
    while (::flock(data.Descriptor(), LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A filesystem without locks has no one writing in place either.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
                return;
            throw IoErrorFromErrno(errno, files.DataPath());
        }
        if (std::chrono::steady_clock::now() > giveUp)
            throw WaitedTooLong(files);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TakeForWritingInPlace(TFile& file)
{
    for (;;) {
        if (::flock(file.Descriptor(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return errno != EWOULDBLOCK;
    }
}

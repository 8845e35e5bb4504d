#include "transactions/OwnerMark.h"

#include <cstdio>
#include <random>

#include "bank/FileSteps.h"
#include "system/NativeFiles.h"

namespace {

std::string NewOwner()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

TOwnerMark::TOwnerMark(const TBankFiles& files)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        owner_ = NewOwner();
        path_ = files.PathOf(files.OwnerMarkName(owner_));
        Native::TOpenRequest request;
        request.Access = Native::TAccess::ReadWrite;
        request.Create = Native::TCreate::New;
        request.Mode = 0600;
        request.NoFollow = true;
        Native::THandle fd = Native::kNoHandle;
        const Native::TError err = Native::Open(path_, request, fd);
        if (err != 0 && Native::ErrorKindOf(err, path_) == Native::TErrorKind::AlreadyExists)
            continue;
        if (err != 0)
            throw IoErrorFromErrno(err, path_);
        if (Native::TryLock(fd, Native::TLockKind::Exclusive) == 0 && StillNamedBy(fd, path_)) {
            fd_ = fd;
            return;
        }
        Native::Close(fd);  // taken for a dead owner's and removed before it was locked: another name
    }
    throw TIoError::FromSystem(Native::ErrorOfKind(Native::TErrorKind::AlreadyExists), path_);
}

TOwnerMark::~TOwnerMark()
{
    Native::Remove(path_);
    Native::Close(fd_);
}

bool MarkHeld(const std::string& path)
{
    Native::TOpenRequest request;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd))
        return !Native::IsMissing(err);  // one that cannot be looked at is not taken for dead
    const Native::TError err = Native::TryLock(fd, Native::TLockKind::Shared);
    const bool held = err != 0 && Native::ErrorKindOf(err) == Native::TErrorKind::LockHeld;
    Native::Close(fd);
    return held;
}

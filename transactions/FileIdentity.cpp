#include "transactions/FileIdentity.h"

#include <algorithm>
#include <memory>

#include "bank/FileSteps.h"
#include "system/NativeFiles.h"

namespace {

constexpr int64_t kWindow = 64 * 1024;

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& path, int64_t length)
{
    Native::TOpenRequest request;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd)) {
        if (Native::IsMissing(err))
            return std::nullopt;
        throw IoErrorFromErrno(err, path);
    }
    const TFile file = TFile::FromHandle(fd, path, false);  // closes it
    Native::TFileFacts st;
    if (const Native::TError err = Native::FactsOf(fd, st))
        throw IoErrorFromErrno(err, path);
    if (st.Kind != Native::TFileKind::Regular)
        return std::nullopt;
    if (length < 0)
        length = st.Size;
    if (st.Size < length)
        return std::nullopt;

    TFileIdentity identity{length, Fnv1a(&length, sizeof length)};
    // Not cleared first: on a machine where each new page costs tens of microseconds, that is most of the cost.
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(kWindow));
    const auto hashRange = [&](int64_t from, int64_t count) {
        int64_t done = 0;
        while (done < count) {
            std::size_t n = 0;
            if (const Native::TError err =
                    Native::ReadAt(fd, block.get(), static_cast<std::size_t>(count - done), from + done, n))
                throw IoErrorFromErrno(err, path);
            if (n == 0)
                throw TIoError(IoCode::ReadBeyondEnd, path);
            identity.Fingerprint = Fnv1a(block.get(), n, identity.Fingerprint);
            done += static_cast<int64_t>(n);
        }
    };
    const int64_t head = std::min(length, kWindow);
    hashRange(0, head);
    const int64_t tailStart = std::max(head, length - kWindow);
    hashRange(tailStart, length - tailStart);
    return identity;
}

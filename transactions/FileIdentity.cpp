#include "transactions/FileIdentity.h"

#include <algorithm>
#include <memory>

#include "bank/FileSteps.h"
#include "bank/Fnv1a.h"
#include "system/NativeFiles.h"
#include "transactions/StreamChecksum.h"

namespace {

constexpr int64_t kWindow = 64 * 1024;
constexpr int64_t kDigestBlock = 1 << 20;

// A regular file at `path`, opened for reading without following a link; nothing when there is none.
std::optional<TFile> OpenRegular(const std::string& path, Native::TFileFacts& facts)
{
    Native::TOpenRequest request;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd)) {
        if (Native::IsMissing(err))
            return std::nullopt;
        throw IoErrorFromErrno(err, path);
    }
    TFile file = TFile::FromHandle(fd, path, false);  // closes it
    if (const Native::TError err = Native::FactsOf(fd, facts))
        throw IoErrorFromErrno(err, path);
    if (facts.Kind != Native::TFileKind::Regular)
        return std::nullopt;
    return file;
}

// Reads `count` bytes from `from` in blocks of `block`'s size, handing each to `use`.
template <typename Use>
void ReadRange(const TFile& file, uint8_t* block, int64_t blockSize, int64_t from, int64_t count, Use use)
{
    for (int64_t done = 0; done < count;) {
        std::size_t n = 0;
        const auto want = static_cast<std::size_t>(std::min(count - done, blockSize));
        if (const Native::TError err = Native::ReadAt(file.Handle(), block, want, from + done, n))
            throw IoErrorFromErrno(err, file.Path());
        if (n == 0)
            throw TIoError(IoCode::ReadBeyondEnd, file.Path());
        use(block, n);
        done += static_cast<int64_t>(n);
    }
}

TFileIdentity SampledIdentity(const TFile& file, int64_t length)
{
    TFileIdentity identity{length, Fnv1a(&length, sizeof length), std::nullopt};
    // Not cleared first: on a machine where each new page costs tens of microseconds, that is most of the cost.
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(kWindow));
    const auto hash = [&](const uint8_t* bytes, std::size_t n) {
        identity.Fingerprint = Fnv1a(bytes, n, identity.Fingerprint);
    };
    const int64_t head = std::min(length, kWindow);
    ReadRange(file, block.get(), kWindow, 0, head, hash);
    const int64_t tailStart = std::max(head, length - kWindow);
    ReadRange(file, block.get(), kWindow, tailStart, length - tailStart, hash);
    return identity;
}

uint64_t DigestOf(const TFile& file, int64_t length)
{
    TStreamChecksum digest;
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(kDigestBlock));
    ReadRange(file, block.get(), kDigestBlock, 0, length,
              [&](const uint8_t* bytes, std::size_t n) { digest.Add(bytes, n); });
    return digest.Value();
}

uint64_t RequireDigest(const std::string& path, int64_t length)
{
    Native::TFileFacts facts;
    const std::optional<TFile> file = OpenRegular(path, facts);
    if (!file || facts.Size != length)
        throw TIoError(IoCode::FileNotFound, path);
    return DigestOf(*file, length);
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& path, int64_t length)
{
    Native::TFileFacts facts;
    const std::optional<TFile> file = OpenRegular(path, facts);
    if (!file)
        return std::nullopt;
    if (length < 0)
        length = facts.Size;
    if (facts.Size < length)
        return std::nullopt;
    return SampledIdentity(*file, length);
}

std::optional<TFileIdentity> WholeIdentityOf(const std::string& path)
{
    Native::TFileFacts facts;
    const std::optional<TFile> file = OpenRegular(path, facts);
    if (!file)
        return std::nullopt;
    TFileIdentity identity = SampledIdentity(*file, facts.Size);
    identity.Digest = DigestOf(*file, facts.Size);
    return identity;
}

bool HoldsFile(const std::string& path, const TFileIdentity& expected)
{
    Native::TFileFacts facts;
    const std::optional<TFile> file = OpenRegular(path, facts);
    if (!file || facts.Size != expected.Size)
        return false;
    TFileIdentity now = SampledIdentity(*file, facts.Size);
    if (now.Fingerprint != expected.Fingerprint)
        return false;
    // The file is read through the one descriptor: what the digest covers is what was sampled.
    return !expected.Digest || DigestOf(*file, facts.Size) == *expected.Digest;
}

void TellApart(TFileIdentity& a, const std::string& pathA, TFileIdentity& b, const std::string& pathB)
{
    if (a.Size != b.Size || a.Fingerprint != b.Fingerprint)
        return;
    a.Digest = RequireDigest(pathA, a.Size);
    b.Digest = RequireDigest(pathB, b.Size);
}

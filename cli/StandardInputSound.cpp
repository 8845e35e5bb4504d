#include "cli/StandardInputSound.h"

#include <algorithm>

#include "bank/BankError.h"
#include "cli/TypedPaths.h"
#include "cli/UsageError.h"
#include "system/NativeProcess.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
constexpr const char* kStandardInputName = "standard input";

void CopyStandardInput(TFile& to)
{
    std::vector<char> block(kBlockBytes);
    for (;;) {
        std::size_t got = 0;
        if (const Native::TError err = Native::ReadStream(Native::StandardHandle(Native::TStandardStream::Input),
                                                          block.data(), block.size(), got))
            throw TIoError::FromSystem(err, kStandardInputName);
        if (got == 0)
            return;
        to.WriteExactly(block.data(), static_cast<int64_t>(got));
    }
}

}  // namespace

TStandardInputSound::TStandardInputSound(const std::string& bank, std::vector<std::string>& paths)
{
    const auto dashes = std::count(paths.begin(), paths.end(), kStandardStream);
    if (dashes == 0)
        return;
    if (dashes > 1)
        throw TUsageError("- (standard input) can be given only once: it can be read only once");
    // A scratch file without a name beside the bank, opened afresh through /proc/self/fd; where the system
    // has no such path (Windows), one in its temporary folder that it removes with the last handle. (A
    // named one beside the bank would be taken for a killed command's leftover and removed.)
    std::string path;
    Native::THandle selfRemoving = Native::kNoHandle;
    if (Native::CreateSelfRemovingTemporary(selfRemoving, path) == 0) {
        scratch_ = TFile::FromHandle(selfRemoving, path, false);
    } else {
        scratch_ = TFile::CreateTemporaryBeside(ResolvedPath(bank));
        path = Native::PathOfOpenFile(scratch_->Handle());
        RemoveFileQuietly(scratch_->Path());
    }
    CopyStandardInput(*scratch_);
    RememberTypedPath(path, kStandardStream);
    RememberTypedPath(kStandardInputName, kStandardStream);
    std::replace(paths.begin(), paths.end(), std::string(kStandardStream), path);
}

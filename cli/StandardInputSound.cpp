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

TStandardInputSound::~TStandardInputSound()
{
    if (namedScratch_.empty())
        return;
    scratch_.reset();
    RemoveFileQuietly(namedScratch_);
}

TStandardInputSound::TStandardInputSound(const std::string& bank, std::vector<std::string>& paths)
{
    const auto dashes = std::count(paths.begin(), paths.end(), kStandardStream);
    if (dashes == 0)
        return;
    if (dashes > 1)
        throw TUsageError("- (standard input) can be given only once: it can be read only once");
    // Where the system can open a file without a name afresh (/proc/self/fd), the scratch file has none;
    // elsewhere it keeps its hidden name until the command ends (a killed command's is a leftover the
    // next command removes).
    TFile scratch = TFile::CreateTemporaryBeside(ResolvedPath(bank));
    std::string path = Native::PathOfOpenFile(scratch.Handle());
    if (path.empty())
        namedScratch_ = path = scratch.Path();
    else
        RemoveFileQuietly(scratch.Path());
    scratch_ = std::move(scratch);
    CopyStandardInput(*scratch_);
    RememberTypedPath(path, kStandardStream);
    RememberTypedPath(kStandardInputName, kStandardStream);
    std::replace(paths.begin(), paths.end(), std::string(kStandardStream), path);
}

#include "cli/StandardInputSound.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "bank/BankError.h"
#include "cli/TypedPaths.h"
#include "cli/UsageError.h"
#include "soundfiles/ScratchFile.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
constexpr const char* kStandardInputName = "standard input";

void CopyStandardInput(TFile& to)
{
    std::vector<char> block(kBlockBytes);
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw TIoError::FromSystem(errno, kStandardInputName);
        }
        to.WriteExactly(block.data(), got);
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
    scratch_ = CreateScratchBeside(bank);
    CopyStandardInput(*scratch_);
    // The scratch file has no name left; the descriptor's own path opens it afresh, from its start.
    const std::string path = "/proc/self/fd/" + std::to_string(scratch_->Descriptor());
    RememberTypedPath(path, kStandardStream);
    RememberTypedPath(kStandardInputName, kStandardStream);
    std::replace(paths.begin(), paths.end(), std::string(kStandardStream), path);
}

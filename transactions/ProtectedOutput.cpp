#include "transactions/ProtectedOutput.h"

#include <algorithm>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/FileSteps.h"
#include "bank/HiddenNames.h"
#include "system/NativeFiles.h"
#include "system/NativeProcess.h"

namespace {

bool IsSameFile(const Native::TFileFacts& a, const Native::TFileFacts& b)
{
    return a.Device == b.Device && a.Id == b.Id;
}

// `aNamed`: whether anything is named `a` (FileExists), known already.
bool SameFile(const std::string& a, bool aNamed, const std::string& b)
{
    Native::TFileFacts sa, sb;
    const bool aExists = aNamed && Native::FactsOfPath(a, true, sa) == 0;
    const bool bExists = Native::FactsOfPath(b, true, sb) == 0;
    if (aExists && bExists)
        return IsSameFile(sa, sb);
    // A name that is not there is not a file that is (and spelling it out
    // costs a readlink for every folder of both paths, for every file of a batch).
    if (aExists != bExists)
        return false;
    return ResolvedPath(a) == ResolvedPath(b);
}

// The hidden working file beside `bankFiles` that `output` is; empty when none.
std::string HiddenFileThatIs(const Native::TFileFacts& output, const std::vector<std::string>& bankFiles)
{
    std::vector<std::string> folders;
    for (const std::string& own : bankFiles)
        if (const std::string folder = FolderOf(own);
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    for (const std::string& folder : folders) {
        std::vector<Native::TFolderEntry> entries;
        // A folder that may be searched but not listed has no hidden file this user could have written.
        if (Native::ListFolderEntries(folder, entries) != 0)
            continue;
        for (const Native::TFolderEntry& entry : entries) {
            if (!IsHiddenWorkingName(entry.Name))
                continue;
            const std::string path = folder + "/" + entry.Name;
            Native::TFileFacts facts;
            if (Native::FactsOfPath(path, false, facts) == 0 && IsSameFile(facts, output))
                return path;
        }
    }
    return {};
}

[[noreturn]] void RefuseAsBankFile(const std::string& path)
{
    throw TBankError({.Kind = TMessageKind::OutputIsBankFile, .Paths = {path}});
}

void RefuseHiddenWorkingName(const std::string& path, bool named)
{
    if (IsHiddenWorkingName(FileNameOf(named ? ResolvedPath(path) : path)))
        throw TBankError({.Kind = TMessageKind::OutputHasHiddenName, .Paths = {path}});
}

}  // namespace

void RefuseBankFileAsOutput(const std::string& path, bool named, const std::vector<std::string>& bankFiles)
{
    for (const std::string& own : bankFiles)
        if (SameFile(path, named, own))
            RefuseAsBankFile(path);
    RefuseHiddenWorkingName(path, named);
}

TProtectedFiles::TProtectedFiles(const std::vector<std::string>& bankFiles) : files_(bankFiles)
{
    for (const std::string& own : files_) {
        Native::TFileFacts facts;
        present_.push_back(Native::FactsOfPath(own, true, facts) == 0);
    }
}

void TProtectedFiles::RefuseAsOutput(const std::string& path, bool named) const
{
    for (std::size_t k = 0; k < files_.size(); ++k) {
        // A name that is not there is not a file that is.
        if (!named && present_[k])
            continue;
        if (SameFile(path, named, files_[k]))
            RefuseAsBankFile(path);
    }
    RefuseHiddenWorkingName(path, named);
}

void RefuseBankFileAsStandardOutput(const std::vector<std::string>& bankFiles)
{
    const Native::THandle out = Native::StandardHandle(Native::TStandardStream::Output);
    Native::TFileFacts output;
    if (out == Native::kNoHandle || Native::WhichFileIs(out, output) != 0 || output.Kind != Native::TFileKind::Regular)
        return;
    for (const std::string& own : bankFiles) {
        Native::TFileFacts facts;
        if (Native::FactsOfPath(own, true, facts) == 0 && IsSameFile(facts, output))
            throw TBankError({.Kind = TMessageKind::StandardOutputIsBankFile, .Paths = {own}});
    }
    if (const std::string hidden = HiddenFileThatIs(output, bankFiles); !hidden.empty())
        throw TBankError({.Kind = TMessageKind::StandardOutputIsHiddenFile, .Paths = {hidden}});
}

#include "bank/BankFiles.h"

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "system/NativeFiles.h"

namespace {

// The real path of a file that may not exist yet: its folder's real path and its name. A file that was
// there but is gone when resolved (a change beside this one set it aside a moment) is spelled the same
// way, by its folder: on Windows a path as given ("/tmp/b.raw") and as resolved ("Z:/tmp/b.sdt") differ.
std::string RealPathOf(const std::string& path)
{
    if (FileExists(path))
        if (std::string real = Native::RealPath(path); !real.empty())
            return real;
    return ResolvedPath(FolderOf(path)) + "/" + FileNameOf(path);
}

}  // namespace

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of(Native::kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TBankFiles TBankFiles::Of(const std::string& dataPath)
{
    if (dataPath.empty())
        throw TIoError(IoCode::PathNotFound, dataPath);
    TBankFiles files;
    const std::string data = RealPathOf(dataPath);
    files.folder_ = FolderOf(data);
    files.dataName_ = FileNameOf(data);
    files.indexPath_ = RealPathOf(IndexPathOf(dataPath));
    if (files.indexPath_ == data)
        throw TBankError({.Kind = TMessageKind::DataFileIsItsOwnIndex, .Paths = {dataPath}});
    return files;
}

std::string TBankFiles::IndexName() const
{
    if (FolderOf(indexPath_) != folder_)
        return {};
    return FileNameOf(indexPath_);
}

bool TBankFiles::IsTemporaryOf(const std::string& name, const std::string& fileName)
{
    return IsNumberedHiddenNameOf(name, fileName, ".tmp");
}

std::string TBankFiles::HistoryName(const std::string& owner, uint64_t n) const
{
    return HiddenStem(dataName_) + "." + owner + "." + std::to_string(n) + ".undo";
}

std::string TBankFiles::OwnerMarkName(const std::string& owner) const
{
    return HiddenStem(dataName_) + "." + owner + ".owner";
}

std::string TBankFiles::HistoryOwnerOf(const std::string& name) const
{
    constexpr std::size_t kOwner = 16;
    const std::string prefix = HiddenStem(dataName_) + ".";
    // Ensures a full owner and at least one more character, so the cuts below stay in range.
    if (name.size() < prefix.size() + kOwner + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return {};
    const std::string owner = name.substr(prefix.size(), kOwner);
    const std::string rest = name.substr(prefix.size() + kOwner);
    if (owner.find_first_not_of("0123456789abcdef") != std::string::npos)
        return {};
    if (rest == ".owner")
        return owner;
    // ".<n>.undo"
    if (rest.size() < 7 || rest[0] != '.' || !rest.ends_with(".undo"))
        return {};
    const std::string n = rest.substr(1, rest.size() - 6);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return owner;
}

void TBankFiles::RequireChangeable() const
{
    // Under a hidden working name of some bank (".b.raw.5.tmp"), a bank's files are that bank's to
    // remove as a killed command's leftovers.
    for (const std::string& path : {DataPath(), indexPath_})
        if (IsHiddenWorkingName(FileNameOf(path)))
            throw TBankError({.Kind = TMessageKind::BankFileHasHiddenName, .Paths = {path}});
    // The last four characters (not bytes) must be a dot and three others.
    std::size_t cut = dataName_.size();
    for (int dropped = 0; dropped < 4 && cut > 0; ++dropped) {
        --cut;
        while (cut > 0 && (static_cast<unsigned char>(dataName_[cut]) & 0xC0) == 0x80)
            --cut;
    }
    const bool hasExtension = cut > 0 && dataName_.size() - cut >= 4 && dataName_[cut] == '.' &&
                              dataName_.find('.', cut + 1) == std::string::npos;
    if (!hasExtension)
        throw TBankError({.Kind = TMessageKind::DataFileNeedsExtension, .Paths = {DataPath()}});
    if (IndexName().empty())
        throw TBankError({.Kind = TMessageKind::IndexNotBesideData, .Paths = {indexPath_, DataPath()}});
}

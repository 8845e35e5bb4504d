#include "bank/BankFiles.h"

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"

namespace {

// The real path of a file that may not exist yet: its folder's real path and its name.
std::string RealPathOf(const std::string& path)
{
    if (FileExists(path))
        return ResolvedPath(path);
    return ResolvedPath(FolderOf(path)) + "/" + FileNameOf(path);
}

}  // namespace

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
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
        throw TBankError("The data file " + dataPath + " is its own index file");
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
    const std::string prefix = "." + StripLeadingDots(fileName) + ".";
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    return middle.find_first_not_of("0123456789") == std::string::npos;
}

std::string TBankFiles::HistoryName(long pid, uint64_t n) const
{
    return "." + dataName_ + "." + std::to_string(pid) + "." + std::to_string(n) + ".undo";
}

long TBankFiles::HistoryOwnerOf(const std::string& name) const
{
    const std::string prefix = "." + dataName_ + ".";
    const std::string suffix = ".undo";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const auto dot = middle.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 || dot + 1 == middle.size() ||
        middle.find_first_not_of("0123456789.") != std::string::npos || middle.find('.', dot + 1) != std::string::npos)
        return 0;
    return std::stol(middle.substr(0, dot));
}

void TBankFiles::RequireChangeable() const
{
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
        throw TBankError("A bank's data file name must end in an extension such as .raw");
    if (IndexName().empty())
        throw TBankError("The bank's index " + indexPath_ + " is not in the folder of its data file " + DataPath());
}

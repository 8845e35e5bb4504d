// TReadOnlyFile on Windows: the read-only attribute, which keeps every
// program from writing, administrators' included, until it is cleared.

#include "ReadOnlyFile.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TReadOnlyFile::TReadOnlyFile(std::string path) : path_(std::move(path))
{
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
}

TReadOnlyFile::~TReadOnlyFile()
{
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
}

bool TReadOnlyFile::Usable() const
{
    return !std::ofstream(path_, std::ios::binary | std::ios::app);
}

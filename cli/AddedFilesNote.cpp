#include "cli/AddedFilesNote.h"

std::string AddedFilesNote(const std::vector<std::string>& wavPaths, std::size_t added)
{
    if (added == 0 || added >= wavPaths.size())
        return {};
    std::string note;
    for (std::size_t k = 0; k < added; ++k) {
        if (k > 0)
            note += k + 1 == added ? " and " : ", ";
        note += wavPaths[k];
    }
    note += added == 1 ? " was added before " : " were added before ";
    note += wavPaths[added] + " failed.";
    return note;
}

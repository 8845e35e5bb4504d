#include "cli/TypedPaths.h"

#include <map>

namespace {

std::map<std::string, std::string>& TypedPaths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

}  // namespace

void RememberTypedPath(const std::string& actual, const std::string& typed)
{
    TypedPaths()[actual] = typed;
}

std::string TypedPathOf(const std::string& actual)
{
    const auto found = TypedPaths().find(actual);
    return found == TypedPaths().end() ? actual : found->second;
}

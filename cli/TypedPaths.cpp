#include "cli/TypedPaths.h"

#include <map>
#include <optional>
#include <utility>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"

namespace {

std::map<std::string, std::string>& TypedPaths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

std::string& TypedBankName()
{
    static std::string bank;
    return bank;
}

std::optional<std::string>& UnresolvedBank()
{
    static std::optional<std::string> bank;
    return bank;
}

// The typed bank's real paths, under the names typed.
void ResolveTypedBank()
{
    const std::optional<std::string> typed = std::exchange(UnresolvedBank(), std::nullopt);
    if (!typed)
        return;
    try {
        const TBankFiles files = TBankFiles::Of(*typed);
        RememberTypedPath(files.DataPath(), *typed);
        RememberTypedPath(files.IndexPath(), IndexPathOf(*typed));
    } catch (const TBankError&) {
        // A bank that cannot even be named is named as typed by its failure.
    }
}

}  // namespace

void RememberTypedPath(const std::string& actual, const std::string& typed)
{
    TypedPaths()[actual] = typed;
}

void RememberTypedBank(const std::string& typed)
{
    UnresolvedBank() = typed;
    TypedBankName() = typed;
}

const std::string& TypedBank()
{
    return TypedBankName();
}

std::string TypedPathOf(const std::string& actual)
{
    ResolveTypedBank();
    const auto found = TypedPaths().find(actual);
    return found == TypedPaths().end() ? actual : found->second;
}

bool TypedAs(const std::string& actual, const std::string& typed)
{
    const auto found = TypedPaths().find(actual);
    return found != TypedPaths().end() && found->second == typed;
}

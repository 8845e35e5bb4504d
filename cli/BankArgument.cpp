#include "cli/BankArgument.h"

#include <filesystem>
#include <system_error>

#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"
#include "cli/FailureReport.h"
#include "cli/TypedPaths.h"
#include "system/FilesystemPath.h"

void PrepareBankArgument(const std::string& typed)
{
    NamingFailures(typed, [&] {
        if (typed == "-")
            throw TBankError("a bank is a data file with its index beside it, and cannot be standard input");
        std::error_code error;
        if (std::filesystem::is_directory(Native::FsPath(typed), error))
            throw TBankError("is a folder, not a bank data file");
    });
    try {
        const TBankFiles files = TBankFiles::Of(typed);
        RememberTypedPath(files.DataPath(), typed);
        RememberTypedPath(files.IndexPath(), IndexPathOf(typed));
    } catch (const TBankError&) {
        // A bank that cannot even be named fails in the command, which says why.
    }
}

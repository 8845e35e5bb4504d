#include "cli/BankArgument.h"

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "cli/FailureReport.h"
#include "cli/TypedPaths.h"

void PrepareBankArgument(const std::string& typed)
{
    NamingFailures(typed, [&] {
        if (typed == "-")
            throw TBankError("a bank is a data file with its index beside it, and cannot be standard input");
        if (KindOfFile(typed) == Native::TFileKind::Folder)
            throw TBankError("is a folder, not a bank data file");
    });
    RememberTypedBank(typed);
}

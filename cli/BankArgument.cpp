#include "cli/BankArgument.h"

#include <stdexcept>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "cli/FailureReport.h"
#include "cli/TypedPaths.h"

namespace {

// A BANK argument that names no bank; the terminal's own words.
class TNotABank : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void PrepareBankArgument(const std::string& typed)
{
    NamingFailures(typed, [&] {
        if (typed == "-")
            throw TNotABank("a bank is a data file with its index beside it, and cannot be standard input");
        if (KindOfFile(typed) == Native::TFileKind::Folder)
            throw TNotABank("is a folder, not a bank data file");
    });
    RememberTypedBank(typed);
}

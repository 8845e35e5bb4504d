// The names a bank may be changed under (TBankFiles::Of, RequireChangeable; BankFiles.h).

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "transactions/BankTransaction.h"

TEST(BankFiles, NamesThatABankCannotSafelyHaveAreRefused)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "sub");
    const std::string noExtension = "A bank's data file name must end in an extension such as .raw";
    const struct {
        std::string Data;
        std::string Failure;  // empty: a bank may be changed under this name
    } cases[] = {
        {dir / "b.raw", ""},
        {dir / "ÿü.raw", ""},
        {dir / "fresh", noExtension},  // its index would be f.sdt, shared with "flash"
        {dir / "ab", noExtension},
        {dir / ".raw", noExtension},   // its index would be .sdt, shared by every short name
        {dir / "sub/ab", noExtension},  // its index would be su.sdt, outside sub/
        {dir / "b.wave", noExtension},
        {dir / "x.sdt", "The data file " + dir / "x.sdt" + " is its own index file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        try {
            const TBankChange change(c.Data);
            EXPECT_EQ(c.Failure, "");
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()), c.Failure);
        }
    }
}

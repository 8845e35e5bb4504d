#include <gtest/gtest.h>

#include <cerrno>
#include <new>

#include "BankError.h"
#include "FileSteps.h"
#include "TestFiles.h"

TEST(IoErrorText, GivesTheTextOfEachCode)
{
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},        {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"},    {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {112, "I/O error 112"},        {1117, "I/O error 1117"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(IoErrorText(code), text) << code;
}

TEST(WithFullStop, AddsOneOnlyAfterCharactersAboveTheFullStop)
{
    EXPECT_EQ(WithFullStop("File not found"), "File not found.");
    EXPECT_EQ(WithFullStop("I/O error 112"), "I/O error 112.");
    EXPECT_EQ(WithFullStop("Done."), "Done.");
    EXPECT_EQ(WithFullStop("Wait!"), "Wait!");   // '!' is below '.'
    EXPECT_EQ(WithFullStop("a/"), "a/.");        // '/' is above '.'
    EXPECT_EQ(WithFullStop(""), "");
    EXPECT_EQ(WithFullStop("caf\xC3\xA9"), "caf\xC3\xA9.");
}

TEST(FailureText, NamesOutOfMemoryAndIoErrors)
{
    EXPECT_EQ(FailureText(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(FailureText(TIoError(5)), "File access denied");
    EXPECT_EQ(FailureText(TBankError("Not a WAV file")), "Not a WAV file");
}

TEST(IoCodeFromErrno, MapsTheSystemErrorsToTheirCodes)
{
    TTempDir dir;
    const std::string inExistingFolder = dir / "missing.raw";
    const std::string inMissingFolder = dir / "no-folder/missing.raw";
    const std::tuple<int, std::string, int> cases[] = {
        {ENOENT, inExistingFolder, 2}, {ENOENT, inMissingFolder, 3}, {ENOTDIR, inExistingFolder, 3},
        {ENAMETOOLONG, inExistingFolder, 3}, {EMFILE, inExistingFolder, 4}, {ENFILE, inExistingFolder, 4},
        {EACCES, inExistingFolder, 5}, {EPERM, inExistingFolder, 5},   {EROFS, inExistingFolder, 5},
        {EISDIR, inExistingFolder, 5}, {ENOSPC, inExistingFolder, 112}, {EDQUOT, inExistingFolder, 112},
        {EIO, inExistingFolder, 1117}, {EBUSY, inExistingFolder, IoCode::System},
        {EHOSTDOWN, inExistingFolder, IoCode::System}, {EINTR, inExistingFolder, IoCode::System},
    };
    for (const auto& [err, path, code] : cases)
        EXPECT_EQ(IoCodeFromErrno(err, path), code) << "errno " << err << " on " << path;
}

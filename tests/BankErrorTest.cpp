#include <gtest/gtest.h>

#include <cerrno>
#include <new>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/FileSteps.h"

TEST(IoErrorText, GivesTheTextOfEachCode)
{
    const std::pair<TIoCode, const char*> cases[] = {
        {IoCode::FileNotFound, "File not found"},
        {IoCode::PathNotFound, "Invalid filename"},
        {IoCode::TooManyOpenFiles, "Too many open files"},
        {IoCode::AccessDenied, "File access denied"},
        {IoCode::ReadBeyondEnd, "Read beyond end of file"},
        {IoCode::DiskFull, "Disk full"},
        {IoCode::InvalidNumericInput, "Invalid numeric input"},
        {IoCode::NoSpace, "I/O error 112: the disk is full"},
        {IoCode::DeviceError, "I/O error 1117: the device reported an error"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(IoErrorText(code), text) << text;
}

TEST(IoError, ASystemErrorKeepsItsErrnoAndTheSystemsTextAndNamesItsFile)
{
    const TIoError error = TIoError::FromSystem(EHOSTDOWN, "/net/b.raw");
    EXPECT_EQ(error.Code(), IoCode::System);
    EXPECT_EQ(error.SystemError(), EHOSTDOWN);
    EXPECT_EQ(std::string(error.what()), "Host is down");
    EXPECT_EQ(error.Path(), "/net/b.raw");
    try {
        throw error;
    } catch (...) {
        EXPECT_EQ(CurrentFailureMessage(), "Host is down.");
        EXPECT_EQ(CurrentFailureMessageWithPath(), "Host is down: /net/b.raw.");
    }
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
    EXPECT_EQ(FailureText(TIoError(IoCode::AccessDenied)), "File access denied");
    EXPECT_EQ(FailureText(TBankError({.Kind = TMessageKind::NotAWave})), "Not a WAV file");
}

TEST(IoCodeFromErrno, MapsTheSystemErrorsToTheirCodes)
{
    TTempDir dir;
    const std::string inExistingFolder = dir / "missing.raw";
    const std::string inMissingFolder = dir / "no-folder/missing.raw";
    using enum TIoCode;
    const std::tuple<int, std::string, TIoCode> cases[] = {
        {ENOENT, inExistingFolder, FileNotFound},   {ENOENT, inMissingFolder, PathNotFound},
        {ENOTDIR, inExistingFolder, PathNotFound},  {ENAMETOOLONG, inExistingFolder, PathNotFound},
        {EMFILE, inExistingFolder, TooManyOpenFiles}, {ENFILE, inExistingFolder, TooManyOpenFiles},
        {EACCES, inExistingFolder, AccessDenied},   {EPERM, inExistingFolder, AccessDenied},
        {EROFS, inExistingFolder, AccessDenied},    {EISDIR, inExistingFolder, AccessDenied},
        {ENOSPC, inExistingFolder, NoSpace},        {EDQUOT, inExistingFolder, NoSpace},
        {EIO, inExistingFolder, DeviceError},       {EBUSY, inExistingFolder, System},
        // Numbers of the table above as errno values must not read as its codes.
        {EHOSTDOWN, inExistingFolder, System},      {EINTR, inExistingFolder, System},
    };
    for (const auto& [err, path, code] : cases)
        EXPECT_EQ(IoCodeFromErrno(err, path), code) << "errno " << err << " on " << path;
}

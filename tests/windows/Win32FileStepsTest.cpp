// The file steps on Win32: Windows' error codes as the closed codes, names
// beyond ASCII and beyond MAX_PATH, files shared so that a commit renames over
// a file a reader holds open, and locks that never keep anyone from a file's
// bytes (Windows' locks are mandatory, so the bank's lie beyond any data).

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "operations/AppendWave.h"
#include "operations/ExtractAllSamples.h"
#include "operations/NewBank.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/ReplaceWave.h"
#include "support/ReadIndex.h"
#include "system/NativeFiles.h"
#include "transactions/BankLock.h"
#include "transactions/ReaderShare.h"

namespace {

namespace fs = std::filesystem;

TEST(Win32FileSteps, WindowsErrorsAreTheClosedCodes)
{
    const struct {
        DWORD Error;
        TIoCode Code;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, IoCode::FileNotFound},
        {ERROR_PATH_NOT_FOUND, IoCode::PathNotFound},
        {ERROR_INVALID_NAME, IoCode::PathNotFound},
        {ERROR_FILENAME_EXCED_RANGE, IoCode::PathNotFound},
        {ERROR_TOO_MANY_OPEN_FILES, IoCode::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, IoCode::AccessDenied},
        {ERROR_WRITE_PROTECT, IoCode::AccessDenied},
        {ERROR_DISK_FULL, IoCode::NoSpace},
        {ERROR_HANDLE_DISK_FULL, IoCode::NoSpace},
        {ERROR_IO_DEVICE, IoCode::DeviceError},
        // In use by another program, or locked: what they mean, in the system's words.
        {ERROR_SHARING_VIOLATION, IoCode::System},
        {ERROR_LOCK_VIOLATION, IoCode::System},
    };
    for (const auto& c : cases) {
        const TIoError error = IoErrorFromErrno(static_cast<int>(c.Error), "C:/b.raw");
        EXPECT_EQ(error.Code(), c.Code) << c.Error;
        EXPECT_EQ(error.SystemError(), static_cast<int>(c.Error));
    }
    // A code with no number of its own keeps the system's text (FormatMessageW).
    const std::string text = IoErrorFromErrno(ERROR_SHARING_VIOLATION, "C:/b.raw").what();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Windows error"), std::string::npos) << text;
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(IoErrorText(IoCode::FileNotFound), IoErrorFromErrno(ERROR_FILE_NOT_FOUND, "x").what());
}

TEST(Win32FileSteps, AMissingFileIsTold2AndAMissingFolder3)
{
    const TTempDir dir;
    const auto codeOf = [](const std::string& path) {
        try {
            TFile::OpenExisting(path, TFileAccess::ReadOnly);
        } catch (const TIoError& error) {
            return error.Code();
        }
        return IoCode::System;
    };
    EXPECT_EQ(codeOf(dir / "missing.raw"), IoCode::FileNotFound);
    EXPECT_EQ(codeOf(dir / "no folder/missing.raw"), IoCode::PathNotFound);
    // A folder opened as a file is refused as one.
    fs::create_directory(dir / "folder.raw");
    EXPECT_EQ(codeOf(dir / "folder.raw"), IoCode::AccessDenied);
}

// A bank made, added to and rewritten where its path is spelled beyond ASCII, or runs past MAX_PATH.
TEST(Win32FileSteps, BanksLiveUnderAnyNameAndAnyDepth)
{
    const TTempDir dir;
    WriteBytes(dir / "tone.wav", CanonicalWav(Pattern(400, 1), 22050));
    WriteBytes(dir / "other.wav", CanonicalWav(Pattern(100, 7), 22050));
    std::string deep = dir.Path();
    for (int level = 0; level < 3; ++level) {
        deep += "/" + std::string(100, static_cast<char>('a' + level));
        fs::create_directory(fs::u8path(deep));
    }
    ASSERT_GT(deep.size(), 300u);
    const std::string unicode = dir / "Klänge ♪ 音.raw";
    for (const std::string& data : {unicode, deep + "/b.raw"}) {
        SCOPED_TRACE(data);
        NewBank({.Bank = data, .Sounds = {dir / "tone.wav"}});
        AppendWave({.Bank = data, .Sounds = {dir / "other.wav"}});
        const auto shown = ReadIndex(IndexPathOf(data));
        ReplaceSamples({.Bank = data, .Rows = {0}, .Sounds = {dir / "other.wav"}, .Expected = &shown});
        const auto records = ReadIndex(IndexPathOf(data));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].Size, 100);
        EXPECT_EQ(records[1].Size, 100);
        // Nothing hidden is left beside the bank, as the program's own listing (long paths included) shows.
        std::vector<std::string> names;
        ASSERT_EQ(Native::ListFolder(FolderOf(data), names), 0);
        std::string hidden;
        for (const std::string& name : names)
            if (name.starts_with('.'))
                hidden += name + " ";
        EXPECT_EQ(hidden, "");
        EXPECT_TRUE(FileExists(data) && FileExists(IndexPathOf(data)));
    }
    // Every sample out into a folder deeper still and back in from it: the folder is made, listed and
    // joined to its files' names through std::filesystem, and the names come back as the program spells them.
    const std::string deepData = deep + "/b.raw";
    const std::string out = deep + "/" + std::string(100, 'd');
    EXPECT_EQ(ExtractAllSamples(deepData, out), 2);
    const TReplaceAllFiles found = FindReplaceAllFiles(out, 2);
    ASSERT_EQ(found.Replacements.size(), 2u);
    EXPECT_EQ(found.Replacements.at(1), out + "/Sound 2.wav");
    EXPECT_TRUE(FileExists(found.Replacements.at(1)));
    // Spelled in UTF-16 on the disk, as any other Windows program reads the name.
    EXPECT_TRUE(fs::exists(fs::path(fs::path(dir.Path()) / L"Kl\u00e4nge \u266a \u97f3.sdt")));
}

// A reader keeps the data file it opened; a rewrite renames its new file over the name all the same.
TEST(Win32FileSteps, ARewriteRenamesOverAFileAReaderHoldsOpen)
{
    const TTempDir dir;
    WriteBank(dir / "b.raw", {Pattern(8, 0), Pattern(4, 50)});
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(6, 100), 22050));
    TFile reader = TFile::OpenExisting(dir / "b.raw", TFileAccess::ReadOnly);
    ShareForReading(reader, TBankFiles::Of(dir / "b.raw"));
    const auto shown = ReadIndex(dir / "b.sdt");
    ReplaceSamples({.Bank = dir / "b.raw", .Rows = {0}, .Sounds = {dir / "new.wav"}, .Expected = &shown});
    EXPECT_EQ(FileSize(dir / "b.raw"), 10);
    // And again, while the first reader still holds the file set aside by the first.
    WriteBytes(dir / "newer.wav", CanonicalWav(Pattern(2, 200), 22050));
    const auto shownAgain = ReadIndex(dir / "b.sdt");
    ReplaceSamples({.Bank = dir / "b.raw", .Rows = {0}, .Sounds = {dir / "newer.wav"}, .Expected = &shownAgain});
    EXPECT_EQ(FileSize(dir / "b.raw"), 6);
    uint8_t old[12];
    reader.Seek(0);
    reader.ReadExactly(old, sizeof old);
    EXPECT_EQ(TBytes(old, old + 8), Pattern(8, 0));
}

// The locks lie beyond the data: one held never keeps a reader or a writer from the bytes.
TEST(Win32FileSteps, LocksKeepChangesApartButNeverTheBytes)
{
    const TTempDir dir;
    WriteBank(dir / "b.raw", {Pattern(8, 0)});
    const TBankFiles files = TBankFiles::Of(dir / "b.raw");
    SetLongestLockWait(std::chrono::milliseconds(200));
    {
        TBankLock change(files, TLockMode::Exclusive);
        EXPECT_THROW(TBankLock(files, TLockMode::Shared), TBankError);
        EXPECT_THROW(TBankLock(files, TLockMode::Exclusive), TBankError);
        TFile lockFile = TFile::OpenExisting(files.LockPath(), TFileAccess::ReadWrite);
        lockFile.WriteExactly("x", 1);
        lockFile.Seek(0);
        char back = 0;
        lockFile.ReadExactly(&back, 1);
        EXPECT_EQ(back, 'x');
    }
    {
        const TBankLock first(files, TLockMode::Shared);
        const TBankLock second(files, TLockMode::Shared);
        EXPECT_TRUE(first.Held() && second.Held());
    }
    SetLongestLockWait(std::chrono::seconds(30));
    // The last holder removes the lock file.
    EXPECT_FALSE(fs::exists(files.LockPath()));

    TFile reader = TFile::OpenExisting(dir / "b.raw", TFileAccess::ReadOnly);
    ShareForReading(reader, files);
    TFile writer = TFile::OpenExisting(dir / "b.raw", TFileAccess::ReadWrite);
    EXPECT_FALSE(TakeForWritingInPlace(writer));
    writer.WriteExactly("yz", 2);  // a write of the bytes is never blocked by the mark
    reader = TFile();
    EXPECT_TRUE(TakeForWritingInPlace(writer));
    EXPECT_EQ(ReadBytes(dir / "b.raw")[0], 'y');
}

}  // namespace

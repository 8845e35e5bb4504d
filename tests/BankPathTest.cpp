#include <gtest/gtest.h>

#include <fstream>

#include "TestFiles.h"
#include "bank/BankPath.h"
#include "bank/GivenBankFile.h"

TEST(IndexPathOf, ReplacesTheLastFourCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/snd/sfx.raw", "/snd/sfx.sdt"},
        {"/snd/sfx.RAW", "/snd/sfx.sdt"},
        {"/snd/sfx.dat", "/snd/sfx.sdt"},
        {"/snd/bank", "/snd/.sdt"},            // no extension: still four characters
        {"abcd", ".sdt"},
        {"abc", ".sdt"},
        {"", ".sdt"},
        {"/snd/t\xC3\xB6n.raw", "/snd/t\xC3\xB6n.sdt"},
        {"/snd/\xE9\x9F\xB3\xE5\xA3\xB0\xE5\xBA\xAB\xE5\xA3\xB0", "/snd/.sdt"},  // four 3-byte characters
        {"/snd/x\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xC3\xA9\xC3\xA9", "/snd/x.sdt"},  // 4-byte and 2-byte ones
    };
    for (const auto& [data, index] : cases)
        EXPECT_EQ(IndexPathOf(data), index) << data;
}

TEST(IndexPathOf, TakesNoLimitOnPathLength)
{
    const std::string longPath = "/" + std::string(600, 'a') + ".raw";
    EXPECT_EQ(IndexPathOf(longPath), "/" + std::string(600, 'a') + ".sdt");
}

// A file manager opens the editor on whichever of the two files was clicked.
TEST(DataPathOfGivenFile, AnIndexStandsForTheDataFileBesideIt)
{
    const TTempDir dir;
    const auto make = [&](const std::string& name) { std::ofstream(dir / name).put('x'); };
    for (const char* name : {"a.raw", "a.sdt", "b.RAW", "b.sdt", "c.dat", "c.sdt", "d.sdt", "e.raw", "e.dat", "e.sdt"})
        make(name);
    const std::pair<std::string, std::string> cases[] = {
        {dir / "a.raw", dir / "a.raw"},   // a data file stays as it is
        {dir / "a.sdt", dir / "a.raw"},
        {dir / "a.SDT", dir / "a.raw"},
        {dir / "b.sdt", dir / "b.RAW"},
        {dir / "c.sdt", dir / "c.dat"},   // any data file whose index it is
        {dir / "e.sdt", dir / "e.raw"},   // .raw first
        {dir / "d.sdt", dir / "d.raw"},   // none: the usual name, which then fails as missing
        {dir / "x.txt", dir / "x.txt"},
    };
    for (const auto& [given, data] : cases)
        EXPECT_EQ(DataPathOfGivenFile(given), data) << given;
}

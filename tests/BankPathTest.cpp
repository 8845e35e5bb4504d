#include <gtest/gtest.h>

#include "bank/BankPath.h"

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

// The pieces of the command-line front end that the executable's own output
// cannot reach: numbers typed as N, JSON strings, the progress line.

#include <gtest/gtest.h>

#include <sstream>

#include "JsonOutput.h"
#include "ProgressBar.h"
#include "SampleNumber.h"

TEST(ParseSampleNumber, TakesPlainDecimalDigitsFromOneUp)
{
    const struct {
        const char* Text;
        std::optional<int64_t> Expected;
    } cases[] = {
        {"1", 1},
        {"42", 42},
        {"010", 10},  // decimal, not octal
        {"99999999999999999999", INT64_MAX},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSampleNumber(c.Text), c.Expected) << "'" << c.Text << "'";
}

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsUtf8)
{
    EXPECT_EQ(JsonString("Sound 1.wav"), "\"Sound 1.wav\"");
    EXPECT_EQ(JsonString("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"");
    EXPECT_EQ(JsonString("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\"");
    EXPECT_EQ(JsonString(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\x7f\"");
    EXPECT_EQ(JsonString(std::string("\0", 1)), "\"\\u0000\"");
    EXPECT_EQ(JsonString("Klänge"), "\"Klänge\"");
}

TEST(ProgressLine, KeepsOneWidthAndNeverOverstates)
{
    const std::string start = ProgressLine("x.wav", 0, 200);
    EXPECT_EQ(start, "x.wav                    [..............................]   0%");
    EXPECT_EQ(ProgressLine("x.wav", 199, 200), "x.wav                    [#############################.]  99%");
    EXPECT_EQ(ProgressLine("x.wav", 200, 200), "x.wav                    [##############################] 100%");
    // Out-of-range reports are clamped; nothing to do is finished.
    EXPECT_EQ(ProgressLine("x.wav", 500, 200), ProgressLine("x.wav", 200, 200));
    EXPECT_EQ(ProgressLine("x.wav", -5, 200), start);
    EXPECT_EQ(ProgressLine("x.wav", 0, 0), ProgressLine("x.wav", 200, 200));
    // Labels are cut and padded by characters, so a long or non-ASCII name keeps the width.
    EXPECT_EQ(ProgressLine("a-very-long-file-name-indeed.wav", 0, 1).substr(0, 26), "a-very-long-file-name-in [");
    EXPECT_EQ(ProgressLine("ÄÖÜ.wav", 0, 1), "ÄÖÜ.wav                  [..............................]   0%");
}

TEST(ProgressBar, DrawsOnlyWhenVisibleAndOnlyChanges)
{
    std::ostringstream hidden;
    {
        TProgressBar bar(hidden, false, "x");
        bar.Update(1, 2);
    }
    EXPECT_EQ(hidden.str(), "");

    std::ostringstream shown;
    {
        TProgressBar bar(shown, true, "x");
        const TOperationProgress report = bar.Callback();
        report(1, 1000);  // 0%: the same line as the next one
        report(2, 1000);
        report(1000, 1000);
    }
    const std::string empty = ProgressLine("x", 0, 1), full = ProgressLine("x", 1, 1);
    EXPECT_EQ(shown.str(), "\r" + empty + "\r" + full + "\r" + std::string(full.size(), ' ') + "\r");
}

// The pieces of the command-line front end that the executable's own output
// cannot reach: numbers typed as N, JSON strings, the progress line, the
// notes and file lists of failures, help laid out for a width.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/AddedFilesNote.h"
#include "cli/DisplayWidth.h"
#include "cli/HelpLayout.h"
#include "cli/JsonOutput.h"
#include "cli/ProgressBar.h"
#include "cli/SampleNumber.h"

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
    // Labels are cut and padded by screen columns, so a long or non-ASCII name keeps the width.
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

TEST(DisplayWidth, CountsScreenColumnsNotBytes)
{
    const struct {
        const char* Text;
        std::size_t Columns;
    } cases[] = {
        {"", 0},
        {"Sound 1.wav", 11},
        {"Grüße.wav", 9},            // two-byte characters, one column each
        {"e\u0301t\u00e9.wav", 7},   // a combining accent takes no column of its own
        {"日本語の音.wav", 14},        // wide: two columns each
        {"\uFF21\uFF22", 4},          // fullwidth Latin
        {"\U0001F3B5.wav", 6},         // an emoji
        {"a\u200Bb", 2},              // zero-width space
        {"tab\there", 8},             // a control character is shown as '?'
        {"\xff\xfe.wav", 6},           // bytes that are not UTF-8, each shown as '?'
        {"\xe6\x97", 2},               // a cut-off sequence
        {"\xc0\xaf", 2},               // an overlong form
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayColumns(c.Text), c.Columns) << c.Text;

    EXPECT_EQ(FitToColumns("日本語", 5).Text, "日本");  // a wide character is never cut in half
    EXPECT_EQ(FitToColumns("日本語", 5).Columns, 4u);
    EXPECT_EQ(FitToColumns("a\nb\xff", 10).Text, "a?b?");
}

TEST(ProgressLine, PadsAndCutsLabelsByScreenColumns)
{
    const std::string tail = " [..............................]   0%";
    EXPECT_EQ(ProgressLine("日本語の音.wav", 0, 1), "日本語の音.wav" + std::string(10, ' ') + tail);
    EXPECT_EQ(ProgressLine("e\u0301.wav", 0, 1), "e\u0301.wav" + std::string(19, ' ') + tail);
    // Twelve wide characters fill the 24 columns; the thirteenth is left out.
    EXPECT_EQ(ProgressLine("一二三四五六七八九十百千万", 0, 1), "一二三四五六七八九十百千" + tail);
    // One column left over for a wide character: padded instead.
    EXPECT_EQ(ProgressLine("12345678901234567890123音", 0, 1), "12345678901234567890123 " + tail);
    EXPECT_EQ(ProgressLine("x.wav", 0, 1, 3), "x.w" + tail);
    for (const char* label : {"x", "Grüße.wav", "日本語の音.wav", "a\u0301\u0301\u0301", "\xff\xff"})
        EXPECT_EQ(DisplayColumns(ProgressLine(label, 1, 3)), kProgressLabelColumns + kProgressBarColumns) << label;
}

TEST(ProgressBar, ErasesAsManyColumnsAsItDrew)
{
    std::ostringstream shown;
    {
        TProgressBar bar(shown, true, "日本語の音.wav");
        bar.Update(0, 1);
    }
    const std::string line = ProgressLine("日本語の音.wav", 0, 1);
    EXPECT_EQ(shown.str(), "\r" + line + "\r" + std::string(62, ' ') + "\r");
    EXPECT_LT(62u, line.size());  // bytes: erasing by them would have left nothing behind but wrapped lines
}

TEST(ProgressBar, StaysNarrowerThanTheTerminal)
{
    for (const std::size_t columns : {80u, 63u, 62u, 50u, 39u, 20u}) {
        std::ostringstream shown;
        TProgressBar bar(shown, true, "a-rather-long-name-of-a-sound.wav", columns);
        bar.Update(1, 2);
        const std::string text = shown.str();
        const std::size_t expected = columns > 62 ? 62 : columns > 39 ? columns - 1 : kProgressBarColumns;
        EXPECT_EQ(DisplayColumns(text.substr(1)), expected) << columns;
    }
}

TEST(ProgressBar, RedrawsAtMostTenTimesASecondButAlwaysShowsTheEnd)
{
    using namespace std::chrono;
    steady_clock::time_point now{};
    std::ostringstream shown;
    int draws = 0;
    {
        TProgressBar bar(shown, true, "x", 0, [&] { return now; });
        std::size_t before = 0;
        const auto at = [&](microseconds when, int64_t done) {
            now = steady_clock::time_point{} + when;
            bar.Update(done, 1000);
            const bool drew = shown.str().size() != before;
            before = shown.str().size();
            draws += drew;
            return drew;
        };
        EXPECT_TRUE(at(0ms, 0));        // the first state at once
        EXPECT_FALSE(at(50ms, 500));    // too soon
        EXPECT_TRUE(at(100ms, 600));
        EXPECT_FALSE(at(199ms, 700));
        EXPECT_TRUE(at(200ms, 800));
        EXPECT_TRUE(at(201ms, 1000));   // finished: drawn however soon
        for (int k = 0; k < 1000; ++k)  // a copy reporting every block
            at(201ms + microseconds(k), 1000);
    }
    EXPECT_EQ(draws, 4);
    EXPECT_NE(shown.str().find(ProgressLine("x", 60, 100)), std::string::npos);
    EXPECT_EQ(shown.str().find(ProgressLine("x", 50, 100)), std::string::npos);
}

TEST(AddedFilesNote, NamesTheFilesAddedBeforeTheOneThatFailed)
{
    const std::vector<std::string> files = {"a.wav", "b.wav", "c.wav", "d.wav"};
    EXPECT_EQ(AddedFilesNote(files, 0), "");
    EXPECT_EQ(AddedFilesNote(files, 1), "a.wav was added before b.wav failed.");
    EXPECT_EQ(AddedFilesNote(files, 2), "a.wav and b.wav were added before c.wav failed.");
    EXPECT_EQ(AddedFilesNote(files, 3), "a.wav, b.wav and c.wav were added before d.wav failed.");
    EXPECT_EQ(AddedFilesNote(files, 4), "");  // nothing failed
}

// 41 columns: lines are kept to 40, one column short of the terminal's edge.
TEST(FitHelpToWidth, BreaksLongLinesBetweenWordsUnderTheirColumn)
{
    const struct {
        std::string Help;
        std::string Expected;
    } cases[] = {
        {"Usage: soundbank [OPTIONS] COMMAND\n", "Usage: soundbank [OPTIONS] COMMAND\n"},
        {"Lists, extracts, plays and edits sound banks of two files each.\n",
         "Lists, extracts, plays and edits sound\nbanks of two files each.\n"},
        {"  --rate HZ    convert the sound to HZ with libsoxr, keeping its pitch\n",
         "  --rate HZ    convert the sound to HZ\n"
         "               with libsoxr, keeping its\n"
         "               pitch\n"},
        {"    an indented paragraph goes on under its own first word\n",
         "    an indented paragraph goes on under\n    its own first word\n"},
        {"a-word-longer-than-the-whole-width-of-the-terminal stays\n",
         "a-word-longer-than-the-whole-width-of-the-terminal\nstays\n"},
        {"no newline at the end", "no newline at the end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitHelpToWidth(c.Help, 41), c.Expected) << c.Help;
}

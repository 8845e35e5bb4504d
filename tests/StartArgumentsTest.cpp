// The editor's own command line: one bank to open, --help or --version, and
// Qt's options passed through untouched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartArguments.h"

TEST(StartArgumentsTest, OneBankHelpOrVersion)
{
    using A = TStartArguments::TAction;
    const struct {
        std::vector<std::string> Arguments;
        A Action;
        const char* Bank;
    } cases[] = {
        {{}, A::Run, ""},
        {{"sfx.raw"}, A::Run, "sfx.raw"},
        {{"--", "-odd.raw"}, A::Run, "-odd.raw"},
        {{"--help"}, A::Help, ""},
        {{"sfx.raw", "-h"}, A::Help, ""},
        {{"--version"}, A::Version, ""},
        {{"-v"}, A::Version, ""},
        {{"-V"}, A::Version, ""},  // as soundbank's
        {{"--nonsense"}, A::Usage, ""},
        {{"-platform", "xcb", "--help"}, A::Help, ""},  // Qt's own options are not known here
        {{"--", "--help"}, A::Run, "--help"},
        {{"a.raw", "b.raw"}, A::Usage, ""},
    };
    for (const auto& c : cases) {
        const TStartArguments parsed = ParseStartArguments(c.Arguments);
        EXPECT_EQ(parsed.Action, c.Action) << testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed.Bank, c.Bank) << testing::PrintToString(c.Arguments);
    }
    EXPECT_NE(StartHelpText().find("Usage: vevavodadudiva [BANK]"), std::string::npos);
}

// The command table against what is written outside the code: the manual's
// synopsis and its sections, one per command.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CommandTable.h"

namespace {

std::string ManualText()
{
    std::ifstream in(SOUNDBANK_MANUAL);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the code block under "## Synopsis".
std::string SynopsisBlock(const std::string& manual)
{
    const std::string opening = "## Synopsis\n\n```\n";
    const std::size_t start = manual.find(opening);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + opening.size();
    return manual.substr(from, manual.find("```", from) - from);
}

}  // namespace

TEST(CommandTable, ManualSynopsisHasALineForEachCommandInItsOrder)
{
    std::string expected;
    for (const TCommandRow& command : CommandTable())
        expected += SynopsisOf(command) + "\n";
    expected += "soundbank --help | soundbank help [COMMAND] | soundbank COMMAND --help\n"
                "soundbank --version | soundbank -V\n";
    EXPECT_EQ(SynopsisBlock(ManualText()), expected);
}

TEST(CommandTable, ManualDescribesEveryCommand)
{
    const std::string manual = ManualText();
    for (const TCommandRow& command : CommandTable())
        EXPECT_NE(manual.find("\n### " + std::string(command.Name) + "\n"), std::string::npos) << command.Name;
}

// The parser hands every word left to an argument that takes several: one
// anywhere but last would leave the arguments after it nothing.
TEST(CommandTable, OnlyTheLastArgumentOfACommandTakesSeveralWords)
{
    for (const TCommandRow& command : CommandTable()) {
        for (std::size_t k = 0; k + 1 < command.Arguments.size(); ++k)
            EXPECT_FALSE(TakesSeveral(command.Arguments[k])) << command.Name << " " << command.Arguments[k].Name;
    }
}

// The command table against what is written outside the code: the manual's
// synopsis and its sections, one per command; and against the changes a bank
// takes (operations/BankCommands.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/CommandTable.h"
#include "operations/BankCommands.h"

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

namespace {

// How many of the row's arguments are of `kinds`.
std::size_t ArgumentsOf(const TCommandRow& row, std::initializer_list<EArgumentKind> kinds)
{
    return static_cast<std::size_t>(std::count_if(row.Arguments.begin(), row.Arguments.end(), [&](const auto& a) {
        return std::find(kinds.begin(), kinds.end(), a.Kind) != kinds.end();
    }));
}

bool HasOption(const TCommandRow& row, ECommandOption option)
{
    return std::find(row.Options.begin(), row.Options.end(), option) != row.Options.end();
}

}  // namespace

// Every change the bank takes has its row, and a row that RunChangeCommand
// runs gives what the change needs: its sample numbers, its sound files, the
// options of the values it stores. (replace-all's own runner takes its rows
// and files from a folder.)
TEST(CommandTable, EveryRegisteredChangeHasARowThatGivesWhatItNeeds)
{
    for (const TBankCommand& change : BankCommands()) {
        SCOPED_TRACE(change.Name);
        const TCommandRow* row = FindCommandRow(change.Name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Change, &change);
        if (row->Run)
            continue;
        const std::size_t samples = ArgumentsOf(*row, {EArgumentKind::SampleNumber});
        const std::size_t severalSamples = ArgumentsOf(*row, {EArgumentKind::SampleNumbers});
        switch (change.Needs.Rows) {
        case ERowsNeeded::None:
            EXPECT_EQ(samples + severalSamples, 0u);
            break;
        case ERowsNeeded::One:
        case ERowsNeeded::Place:
            EXPECT_TRUE(samples == 1 && severalSamples == 0);
            break;
        case ERowsNeeded::Several:
            EXPECT_TRUE(samples == 0 && severalSamples == 1);
            break;
        case ERowsNeeded::FromTo:
            EXPECT_TRUE(samples == 2 && severalSamples == 0);
            break;
        }
        const std::size_t sounds = ArgumentsOf(*row, {EArgumentKind::SoundFile});
        const std::size_t severalSounds = ArgumentsOf(*row, {EArgumentKind::SoundFiles});
        switch (change.Needs.Sounds) {
        case ESoundsNeeded::None:
            EXPECT_EQ(sounds + severalSounds, 0u);
            break;
        case ESoundsNeeded::One:
        case ESoundsNeeded::OnePerRow:
            EXPECT_TRUE(sounds == 1 && severalSounds == 0 && samples <= 1);
            break;
        case ESoundsNeeded::Several:
        case ESoundsNeeded::EachApart:
            EXPECT_TRUE(sounds == 0 && severalSounds == 1);
            break;
        }
        EXPECT_EQ(HasOption(*row, ECommandOption::Rate), change.Needs.Sounds != ESoundsNeeded::None);
        for (const ECommandOption value :
             {ECommandOption::StoredRate, ECommandOption::LoopStart, ECommandOption::LoopEnd})
            EXPECT_EQ(HasOption(*row, value), change.Needs.Values);
    }
    for (const TCommandRow& row : CommandTable())
        EXPECT_TRUE(!row.Change || FindBankCommand(row.Name) == row.Change) << row.Name;
    EXPECT_EQ(FindCommandRow("no such command"), nullptr);
}

#include <gtest/gtest.h>

#include "operations/SampleTable.h"

namespace {

struct TEventLog : ISampleTableObserver {
    std::vector<std::string> Events;
    void TableReset() override { Events.push_back("reset"); }
    void RowsAppended(int first, int last) override
    {
        Events.push_back("append " + std::to_string(first) + "-" + std::to_string(last));
    }
    void RowsChanged(int first, int last) override
    {
        Events.push_back("change " + std::to_string(first) + "-" + std::to_string(last));
    }
    void SelectionChanged() override { Events.push_back("selection"); }
};

}  // namespace

TEST(SampleTable, RowsShowSizeBeforeOffsetAndKeepTheirCaptions)
{
    TSampleTable table;
    table.AddRecord({100, 20, 22050, -1, 7});
    EXPECT_EQ(table.CaptionOf(0), "Sound 1.wav");
    EXPECT_EQ(table.GetColumn(0, 0), 20);
    EXPECT_EQ(table.GetColumn(0, 1), 100);
    EXPECT_EQ(table.GetColumn(0, 2), 22050);
    EXPECT_EQ(table.GetColumn(0, 3), -1);
    EXPECT_EQ(table.GetColumn(0, 4), 7);
    EXPECT_EQ(table.RecordAt(0), (TIndexRecord{100, 20, 22050, -1, 7}));
    TIndexRecord edited = table.RecordAt(0);
    FieldOfColumn(edited, 1) = 5;
    table.SetRecords({edited});
    EXPECT_EQ(table.Records().front().Offset, 5);
    EXPECT_THROW(table.GetColumn(0, 5), std::out_of_range);
}

TEST(SampleTable, SelectionIsSingleAndReportedOnlyWhenItChanges)
{
    TSampleTable table;
    TEventLog log;
    table.SetObserver(&log);
    table.AddRecords({{}, {}});
    EXPECT_EQ(table.SelectedCount(), 0);
    table.Select(1);
    table.Select(1);
    table.Select(7);  // no such row: nothing selected
    EXPECT_EQ(table.SelectedCount(), 0);
    table.Select(0);
    table.Clear();
    EXPECT_EQ(table.SelectedRow(), std::nullopt);
    EXPECT_EQ(log.Events, std::vector<std::string>(
                              {"append 0-1", "selection", "selection", "selection", "reset", "selection"}));
}

TEST(SampleTable, SetRecordsKeepsCaptionsAndSelection)
{
    TSampleTable table;
    table.AddRecords({{0, 4, 8000, 0, 1}, {4, 4, 8000, 3, -1}});
    table.Select(1);
    table.SetRecords({{0, 10, 11025, 0, 1}, {10, 4, 8000, 3, -1}});
    EXPECT_EQ(table.CaptionOf(1), "Sound 2.wav");
    EXPECT_EQ(table.GetColumn(1, 1), 10);
    EXPECT_EQ(table.SelectedRow(), 1);
    EXPECT_THROW(table.SetRecords({}), std::invalid_argument);
}

TEST(SampleTable, ResetTakesNewRowsAndKeepsTheSelectionOnlyWhereAskedAndPossible)
{
    const struct {
        const char* Name;
        std::size_t NewRows;
        bool KeepSelection;
        std::optional<int> Expected;
    } cases[] = {
        {"kept", 3, true, 1},
        {"row gone", 1, true, std::nullopt},
        {"not asked", 3, false, std::nullopt},
    };
    for (const auto& c : cases) {
        TSampleTable table;
        table.AddRecords({{}, {}});
        table.Select(1);
        table.Reset(std::vector<TIndexRecord>(c.NewRows, TIndexRecord{0, 2, 8000, 0, 1}), c.KeepSelection);
        EXPECT_EQ(table.Count(), static_cast<int>(c.NewRows)) << c.Name;
        EXPECT_EQ(table.RecordAt(0).Size, 2) << c.Name;
        EXPECT_EQ(table.SelectedRow(), c.Expected) << c.Name;
    }
}

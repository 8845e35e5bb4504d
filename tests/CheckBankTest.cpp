#include <gtest/gtest.h>

#include <optional>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "operations/CheckBank.h"

namespace {

struct TCheckCase {
    const char* Name;
    int64_t IndexSize;  // -1: 20 bytes a record
    std::vector<TIndexRecord> Records;
    int64_t DataSize;
    std::vector<TBankProblem> Expected;
};

std::string Describe(const std::vector<TBankProblem>& problems)
{
    std::string text;
    for (const TBankProblem& problem : problems)
        text += std::to_string(problem.SampleNumber) + ": " + problem.Text + "\n";
    return text;
}

std::optional<TIoCode> CodeOfChecking(const std::string& dataPath)
{
    try {
        CheckBank(dataPath);
    } catch (const TIoError& e) {
        return e.Code();
    }
    return std::nullopt;
}

}  // namespace

TEST(FindBankProblems, ReportsEachProblemOnceWhereItIs)
{
    const TCheckCase cases[] = {
        {"consistent", -1, {{0, 6, 22050, 0, 1}, {6, 4, 8000, -5, -1}, {10, 10, 44100, 0, 1}}, 20, {}},
        {"empty bank", 0, {}, 0, {}},
        {"samples of size 0 take no room", -1, {{0, 0, 8000, 0, 1}, {0, 4, 8000, 0, 1}, {4, 0, 8000, 0, 1}}, 4, {}},
        {"index not a multiple of 20", 47, {{0, 6, 8000, 0, 1}, {6, 4, 8000, 0, 1}}, 10,
         {{0, "index file is 47 bytes long, not a multiple of 20: its last 7 bytes are not a whole record"}}},
        {"sample past the end", -1, {{0, 10, 8000, 0, 1}, {10, 10, 8000, 0, 1}}, 15,
         {{2, "ends at byte 20, past the end of the data file at byte 15"}}},
        {"sample wholly past the end", -1, {{0, 10, 8000, 0, 1}, {10, 0, 8000, 0, 1}, {30, 2, 8000, 0, 1}}, 10,
         {{3, "starts at byte 30, 20 bytes after the end of sample 2 at byte 10 (a gap)"},
          {3, "ends at byte 32, past the end of the data file at byte 10"}}},
        {"gap between samples", -1, {{0, 10, 8000, 0, 1}, {12, 10, 8000, 0, 1}, {22, 10, 8000, 0, 1}}, 32,
         {{2, "starts at byte 12, 2 bytes after the end of sample 1 at byte 10 (a gap)"}}},
        {"first sample not at byte 0", -1, {{4, 10, 8000, 0, 1}}, 14,
         {{1, "starts at byte 4, not at byte 0 (a gap of 4 bytes before it)"}}},
        {"overlap", -1, {{0, 10, 8000, 0, 1}, {6, 10, 8000, 0, 1}}, 16,
         {{2, "starts at byte 6, before the end of sample 1 at byte 10 (overlapping or out of order)"}}},
        {"out of order", -1, {{10, 10, 8000, 0, 1}, {0, 10, 8000, 0, 1}}, 20,
         {{1, "starts at byte 10, not at byte 0 (a gap of 10 bytes before it)"},
          {2, "starts at byte 0, before the end of sample 1 at byte 20 (overlapping or out of order)"}}},
        {"bytes after the last sample", -1, {{0, 10, 8000, 0, 1}}, 13,
         {{0, "data file has 3 bytes after the end of the last sample at byte 10"}}},
        {"bytes after the furthest sample, not the last listed", -1, {{0, 4, 8000, 0, 1}, {0, 2, 8000, 0, 1}}, 6,
         {{2, "starts at byte 0, before the end of sample 1 at byte 4 (overlapping or out of order)"},
          {0, "data file has 2 bytes after the end of the last sample at byte 4"}}},
        {"data but no samples", 0, {}, 1, {{0, "data file has 1 byte that belongs to no sample"}}},
        {"negative values are reported and not placed", -1,
         {{0, 10, 8000, 0, 1}, {-4, 2, 8000, 0, 1}, {10, -3, 8000, 0, 1}, {-1, -1, 8000, 0, 1}, {10, 5, 8000, 0, 1}},
         15,
         {{2, "offset -4 is negative"},
          {3, "size -3 is negative"},
          {4, "offset -1 is negative"},
          {4, "size -1 is negative"},
          {5, "size 5 is odd, not a whole number of 16-bit samples"}}},
        {"only samples with negative values", -1, {{-4, 2, 8000, 0, 1}}, 2,
         {{1, "offset -4 is negative"}, {0, "data file has 2 bytes that belong to no sample"}}},
        {"data file too large for 32-bit offsets", -1, {{0, 2147483647, 8000, 0, 1}}, 3000000000,
         {{0, "data file is 3000000000 bytes long, more than the 2147483647 a bank can address"},
          {1, "size 2147483647 is odd, not a whole number of 16-bit samples"},
          {0, "data file has 852516353 bytes after the end of the last sample at byte 2147483647"}}},
        {"offset plus size beyond 32 bits", -1, {{2147483647, 2147483647, 8000, 0, 1}}, 2147483647,
         {{1, "starts at odd byte 2147483647, not on a 16-bit sample boundary"},
          {1, "size 2147483647 is odd, not a whole number of 16-bit samples"},
          {1, "starts at byte 2147483647, not at byte 0 (a gap of 2147483647 bytes before it)"},
          {1, "ends at byte 4294967294, past the end of the data file at byte 2147483647"}}},
        {"rates that no sound plays at", -1,
         {{0, 2, 0, 0, 1}, {2, 2, -1, 0, 1}, {4, 2, -2147483647 - 1, 0, 1}, {6, 2, 1, 0, 1}}, 8,
         {{1, "rate 0 Hz is not positive"},
          {2, "rate -1 Hz is not positive"},
          {3, "rate -2147483648 Hz is not positive"}}},
        {"odd size puts the samples after it at odd bytes", -1,
         {{0, 4, 8000, 0, 1}, {4, 2001, 8000, 0, 1}, {2005, 6, 8000, 0, 1}, {2011, 0, 8000, 0, 1}}, 2011,
         {{2, "size 2001 is odd, not a whole number of 16-bit samples"},
          {3, "starts at odd byte 2005, not on a 16-bit sample boundary"},
          {4, "starts at odd byte 2011, not on a 16-bit sample boundary"}}},
        {"a sample with negative values still has its rate checked", -1, {{-3, 5, 0, 0, 1}}, 0,
         {{1, "rate 0 Hz is not positive"}, {1, "offset -3 is negative"}}},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int64_t indexSize =
            c.IndexSize >= 0 ? c.IndexSize : static_cast<int64_t>(c.Records.size() * kIndexRecordSize);
        EXPECT_EQ(Describe(FindBankProblems(indexSize, c.Records, c.DataSize)), Describe(c.Expected));
    }
}

TEST(CheckBank, FindsProblemsAfterRunsOfConsistentRecordsAndAcrossTheBlocksItReads)
{
    // Consistent runs are passed over a run at a time and the index is read a
    // block of 8,192 records at a time: problems at the first record of a run
    // (1,025), inside one (2,500), at the first record of the second block
    // (8,193) and at the very last, each placed against the sample before it.
    std::vector<TIndexRecord> records;
    int32_t offset = 0;
    for (int k = 0; k < 9000; ++k) {
        records.push_back({offset, 4, 8000, 0, 1});
        offset += 4;
    }
    records[1024].Offset += 2;  // a gap before sample 1,025; the samples after follow it
    for (std::size_t k = 1025; k < records.size(); ++k)
        records[k].Offset += 2;
    records[2499].SampleRate = 0;
    records[8192].Offset -= 6;  // overlapping sample 8,192; those after follow from where it ends
    for (std::size_t k = 8193; k < records.size(); ++k)
        records[k].Offset -= 6;
    records[8999].Size = 12;  // past the data file's end
    const int64_t dataSize = int64_t(records[8999].Offset) + 4;

    const std::vector<TBankProblem> expected = {
        {1025, "starts at byte 4098, 2 bytes after the end of sample 1024 at byte 4096 (a gap)"},
        {2500, "rate 0 Hz is not positive"},
        {8193, "starts at byte 32764, before the end of sample 8192 at byte 32770 (overlapping or out of order)"},
        {9000, "ends at byte 36004, past the end of the data file at byte 35996"},
    };
    const int64_t indexSize = static_cast<int64_t>(records.size() * kIndexRecordSize);
    EXPECT_EQ(Describe(FindBankProblems(indexSize, records, dataSize)), Describe(expected));

    TTempDir dir;
    const std::string bank = dir / "bank.raw";
    WriteBytes(bank, TBytes(static_cast<std::size_t>(dataSize)));
    WriteBytes(IndexPathOf(bank), EncodeRecords(records));
    EXPECT_EQ(Describe(CheckBank(bank)), Describe(expected));
}

TEST(CheckBank, ReadsBothFilesWithoutChangingThem)
{
    TTempDir dir;
    const std::string bank = dir / "bank.raw";
    WriteBank(bank, {Pattern(6, 1), Pattern(4, 9)});
    EXPECT_TRUE(CheckBank(bank).empty());

    // A partial last record is reported; the whole records before it are still checked.
    TBytes index = EncodeRecords({{0, 6, 8000, 0, 1}, {8, 4, 8000, 0, 1}});
    index.resize(index.size() + 3);
    WriteBytes(IndexPathOf(bank), index);
    const TBankSnapshot before = SnapshotBank(bank);
    EXPECT_EQ(Describe(CheckBank(bank)),
              Describe({{0, "index file is 43 bytes long, not a multiple of 20: its last 3 bytes are not a whole "
                            "record"},
                        {2, "starts at byte 8, 2 bytes after the end of sample 1 at byte 6 (a gap)"},
                        {2, "ends at byte 12, past the end of the data file at byte 10"}}));
    EXPECT_EQ(SnapshotBank(bank), before);
}

TEST(CheckBank, FilesThatCannotBeOpenedFailAsInEveryCommand)
{
    TTempDir dir;
    WriteBank(dir / "no-data.raw", {Pattern(4, 0)});
    std::remove((dir / "no-data.raw").c_str());
    WriteBytes(dir / "no-index.raw", Pattern(4, 0));

    EXPECT_EQ(CodeOfChecking(dir / "no-data.raw"), IoCode::FileNotFound);
    EXPECT_EQ(CodeOfChecking(dir / "no-index.raw"), IoCode::FileNotFound);
    EXPECT_EQ(CodeOfChecking(dir / "no-folder/bank.raw"), IoCode::PathNotFound);
}

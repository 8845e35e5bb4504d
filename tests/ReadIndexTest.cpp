#include <gtest/gtest.h>

#include <optional>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "support/ReadIndex.h"

namespace {

std::optional<TIoCode> CodeOfReading(const std::string& path)
{
    try {
        ReadIndex(path);
    } catch (const TIoError& e) {
        return e.Code();
    }
    return std::nullopt;
}

}  // namespace

TEST(ReadIndex, ReadsEveryRecordInFileOrder)
{
    TTempDir dir;
    const std::vector<TIndexRecord> records = {{0, 10, 22050, 0, 1}, {10, 6, 44100, -5, -1}, {16, 0, 8000, 3, 4}};
    WriteBytes(dir / "b.sdt", EncodeRecords(records));
    EXPECT_EQ(ReadIndex(dir / "b.sdt"), records);
    WriteBytes(dir / "empty.sdt", {});
    EXPECT_TRUE(ReadIndex(dir / "empty.sdt").empty());
}

TEST(ReadIndex, ReadsLargeIndexesAcrossBlockBoundaries)
{
    TTempDir dir;
    std::vector<TIndexRecord> records;
    for (int k = 0; k < 20000; ++k)
        records.push_back({k * 2, 2, 8000 + k, k, -k});
    WriteBytes(dir / "b.sdt", EncodeRecords(records));
    EXPECT_EQ(ReadIndex(dir / "b.sdt"), records);
}

TEST(ReadIndex, FailuresCarryTheirCodes)
{
    TTempDir dir;
    TBytes partial = EncodeRecords({{0, 2, 8000, 0, 1}});
    partial.resize(partial.size() + 7);
    WriteBytes(dir / "partial.sdt", partial);
    EXPECT_EQ(CodeOfReading(dir / "partial.sdt"), IoCode::ReadBeyondEnd);
    EXPECT_EQ(CodeOfReading(dir / "missing.sdt"), IoCode::FileNotFound);
    EXPECT_EQ(CodeOfReading(dir / "no-folder/b.sdt"), IoCode::PathNotFound);
}

TEST(ReadIndex, ReadsAReadOnlyIndex)
{
    TTempDir dir;
    WriteBytes(dir / "b.sdt", EncodeRecords({{0, 2, 8000, 0, 1}}));
    MakeReadOnly(dir / "b.sdt");
    EXPECT_EQ(ReadIndex(dir / "b.sdt").size(), 1u);
}

// The rewrite engine (BankRewrite.h) on a table of layouts: the pieces it
// copies and the records it writes; then insert at the end, which appends
// as Add does, and the sample numbers each edit refuses.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/FileStamp.h"
#include "operations/AppendWave.h"
#include "operations/BankRewrite.h"
#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/NoSuchSample.h"
#include "operations/OpenBank.h"
#include "operations/ReplaceWave.h"
#include "operations/SetSampleValues.h"

namespace {

using TSteps = std::vector<TRewriteStep>;
constexpr std::size_t kOld = TRewritePiece::kOldBytes;

// Records laid out as `places` say ({offset, size}), rate 8000, loop k and -k.
std::vector<TIndexRecord> RecordsAt(const std::vector<std::pair<int32_t, int32_t>>& places)
{
    std::vector<TIndexRecord> records;
    for (const auto& [offset, size] : places) {
        const auto k = static_cast<int32_t>(records.size());
        records.push_back({offset, size, 8000, k, -k});
    }
    return records;
}

// `count` samples of `size` bytes, back to back.
std::vector<TIndexRecord> BackToBack(int32_t count, int32_t size)
{
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t k = 0; k < count; ++k)
        places.push_back({k * size, size});
    return RecordsAt(places);
}

TIndexRecord Placed(TIndexRecord record, int32_t offset)
{
    record.Offset = offset;
    return record;
}

struct TLaidOut {
    std::vector<TRewritePiece> Pieces;
    std::vector<TIndexRecord> Records;
    int64_t Length = 0;
    int Reads = 0;  // calls that read the old index
};

TLaidOut LayOut(const std::vector<TIndexRecord>& old, int64_t dataSize, const TSteps& steps)
{
    TLaidOut out;
    const TRowReader read = [&](int64_t first, std::span<TIndexRecord> records) {
        ++out.Reads;
        for (std::size_t k = 0; k < records.size(); ++k)
            records[k] = old.at(static_cast<std::size_t>(first) + k);
    };
    out.Length = LayOutSteps(
        steps, dataSize, "/snd/b.raw", read,
        [&](std::span<const TIndexRecord> block) { out.Records.insert(out.Records.end(), block.begin(), block.end()); },
        [&](const TRewritePiece& piece) { out.Pieces.push_back(piece); });
    return out;
}

// A sound of `bytes` bytes at `rate`, opened as the commands open one.
class TSoundFile {
public:
    TSoundFile(const TTempDir& dir, const std::string& name, std::size_t bytes, int32_t rate)
    {
        WriteBytes(dir / name, CanonicalWav(Pattern(bytes, 7), rate));
        source_.emplace(TSoundSource::Open(dir / name, dir / "b.raw"));
    }
    TSoundSource& Source() { return *source_; }

private:
    std::optional<TSoundSource> source_;
};

}  // namespace

TEST(BankRewrite, OldBytesThatFollowEachOtherAreOnePieceWhateverTheSamplesTheyHold)
{
    TTempDir dir;
    TSoundFile sound(dir, "s.wav", 6, 16000);
    const auto b2b = BackToBack(5, 4);  // 20 bytes
    const auto gapped = RecordsAt({{0, 4}, {6, 4}, {12, 4}});  // 2-byte gaps
    const auto reversed = RecordsAt({{8, 4}, {4, 4}, {0, 4}});  // the data file in the other order
    const auto withEmpty = RecordsAt({{0, 4}, {4, 0}, {4, 4}});  // a sample of 0 bytes between
    const struct {
        const char* Name;
        std::vector<TIndexRecord> Old;
        int64_t DataSize;
        TSteps Steps;
        std::vector<TRewritePiece> Pieces;
        std::vector<TIndexRecord> Records;
    } cases[] = {
        {"every sample kept: one piece",
         b2b,
         20,
         {TRewriteStep::Run(0, 5)},
         {{kOld, 0, 20}},
         {b2b[0], b2b[1], b2b[2], b2b[3], b2b[4]}},
        {"the first deleted",
         b2b,
         20,
         {TRewriteStep::Run(1, 4)},
         {{kOld, 4, 16}},
         {Placed(b2b[1], 0), Placed(b2b[2], 4), Placed(b2b[3], 8), Placed(b2b[4], 12)}},
        {"a middle one deleted: two pieces",
         b2b,
         20,
         {TRewriteStep::Run(0, 2), TRewriteStep::Run(3, 2)},
         {{kOld, 0, 8}, {kOld, 12, 8}},
         {b2b[0], b2b[1], Placed(b2b[3], 8), Placed(b2b[4], 12)}},
        {"the last two swapped",
         b2b,
         20,
         {TRewriteStep::Run(0, 3), TRewriteStep::Run(4, 1), TRewriteStep::Run(3, 1)},
         {{kOld, 0, 12}, {kOld, 16, 4}, {kOld, 12, 4}},
         {b2b[0], b2b[1], b2b[2], Placed(b2b[4], 12), Placed(b2b[3], 16)}},
        {"the first moved to the end",
         b2b,
         20,
         {TRewriteStep::Run(1, 4), TRewriteStep::Run(0, 1)},
         {{kOld, 4, 16}, {kOld, 0, 4}},
         {Placed(b2b[1], 0), Placed(b2b[2], 4), Placed(b2b[3], 8), Placed(b2b[4], 12), Placed(b2b[0], 16)}},
        {"a sound inserted in the middle",
         b2b,
         20,
         {TRewriteStep::Run(0, 2), TRewriteStep::Added(sound.Source()), TRewriteStep::Run(2, 3)},
         {{kOld, 0, 8}, {1, 0, 6}, {kOld, 8, 12}},
         {b2b[0], b2b[1], {8, 6, 16000, 0, 1}, Placed(b2b[2], 14), Placed(b2b[3], 18), Placed(b2b[4], 22)}},
        {"a sample replaced keeps its loop values",
         b2b,
         20,
         {TRewriteStep::Run(0, 1), TRewriteStep::Replacing(1, sound.Source()), TRewriteStep::Run(2, 3)},
         {{kOld, 0, 4}, {1, 0, 6}, {kOld, 8, 12}},
         {b2b[0], {4, 6, 16000, 1, -1}, Placed(b2b[2], 10), Placed(b2b[3], 14), Placed(b2b[4], 18)}},
        {"a run's settings",
         b2b,
         20,
         {TRewriteStep::Run(0, 1), TRewriteStep::Run(1, 2, {44100, {}, 9}), TRewriteStep::Run(3, 2)},
         {{kOld, 0, 20}},
         {b2b[0], {4, 4, 44100, 1, 9}, {8, 4, 44100, 2, 9}, b2b[3], b2b[4]}},
        {"gaps break the pieces and close up",
         gapped,
         18,
         {TRewriteStep::Run(0, 3)},
         {{kOld, 0, 4}, {kOld, 6, 4}, {kOld, 12, 4}},
         {gapped[0], Placed(gapped[1], 4), Placed(gapped[2], 8)}},
        {"samples in another order than their bytes: one piece each",
         reversed,
         12,
         {TRewriteStep::Run(0, 3)},
         {{kOld, 8, 4}, {kOld, 4, 4}, {kOld, 0, 4}},
         {Placed(reversed[0], 0), Placed(reversed[1], 4), Placed(reversed[2], 8)}},
        {"an empty sample breaks no piece",
         withEmpty,
         8,
         {TRewriteStep::Run(0, 3)},
         {{kOld, 0, 8}},
         {withEmpty[0], withEmpty[1], withEmpty[2]}},
        {"nothing left", b2b, 20, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLaidOut out = LayOut(c.Old, c.DataSize, c.Steps);
        EXPECT_EQ(out.Pieces, c.Pieces);
        EXPECT_EQ(out.Records, c.Records);
        int64_t length = 0;
        for (const TRewritePiece& piece : c.Pieces)
            length += piece.Length;
        EXPECT_EQ(out.Length, length);
        if (c.Old == b2b) {
            const TRowReader read = [&](int64_t first, std::span<TIndexRecord> records) {
                records[0] = c.Old.at(static_cast<std::size_t>(first));
            };
            EXPECT_EQ(BackToBackLength(c.Steps, 5, 20, read), length);
        }
    }
}

TEST(BankRewrite, AMillionSamplesBackToBackAreOnePieceReadAndWrittenInBlocks)
{
    const auto old = BackToBack(1'000'000, 2);
    const TLaidOut out = LayOut(old, 2'000'000, {TRewriteStep::Run(1, 999'999)});
    EXPECT_EQ(out.Pieces, (std::vector<TRewritePiece>{{kOld, 2, 1'999'998}}));
    ASSERT_EQ(out.Records.size(), 999'999u);
    EXPECT_EQ(out.Records.back(), Placed(old.back(), 1'999'996));
    EXPECT_EQ(out.Reads, 123);  // 8,192 records a read
}

TEST(BankRewrite, ASampleOutsideItsDataFileIsNamedBeforeAnythingIsWritten)
{
    const auto negative = RecordsAt({{0, 4}, {4, -2}});
    try {
        LayOut(negative, 8, {TRewriteStep::Run(0, 2)});
        FAIL();
    } catch (const TBankError& failure) {
        EXPECT_STREQ(failure.what(), "Sample 2 has a negative offset or size");
    }
    try {
        LayOut(RecordsAt({{0, 4}, {4, 8}}), 8, {TRewriteStep::Run(0, 2)});
        FAIL();
    } catch (const TIoError& failure) {
        EXPECT_EQ(failure.Code(), IoCode::ReadBeyondEnd);
        EXPECT_EQ(failure.Path(), "/snd/b.raw");
    }
    // A sample that is not kept is not looked at: deleting it mends the bank.
    EXPECT_EQ(LayOut(negative, 8, {TRewriteStep::Run(0, 1)}).Length, 4);
}

TEST(BankRewrite, InsertAtTheEndAppendsAsAddDoesTheSameBankByteForByte)
{
    TTempDir dir;
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(10, 50), 16000));
    WriteBytes(dir / "b.wav", CanonicalWav(Pattern(6, 90), 44100));
    const std::vector<TBytes> samples{Pattern(4, 0), Pattern(8, 4), Pattern(2, 12)};
    for (const std::vector<std::string>& sounds :
         {std::vector<std::string>{"a.wav"}, std::vector<std::string>{"a.wav", "b.wav"}}) {
        SCOPED_TRACE(sounds.size());
        WriteBank(dir / "added.raw", samples);
        for (const std::string& sound : sounds)
            AppendWave({.Bank = dir / "added.raw", .Sounds = {dir / sound}});
        WriteBank(dir / "inserted.raw", samples);
        const auto before = StampOf(dir / "inserted.raw");
        std::vector<std::string> paths;
        for (const std::string& sound : sounds)
            paths.push_back(dir / sound);
        // No table shown, none returned.
        EXPECT_TRUE(InsertSamples({.Bank = dir / "inserted.raw", .Rows = {3}, .Sounds = paths}).empty());
        EXPECT_EQ(SnapshotBank(dir / "inserted.raw"), SnapshotBank(dir / "added.raw"));
        // Appended where the file lies, not rewritten.
        EXPECT_EQ(StampOf(dir / "inserted.raw")->Inode, before->Inode);
    }
    // A window's table gets the new records after its own.
    const std::vector<TIndexRecord> shown = WriteBank(dir / "shown.raw", samples);
    std::vector<TIndexRecord> expected = shown;
    expected.push_back({14, 10, 16000, 0, 1});
    EXPECT_EQ(InsertSamples({.Bank = dir / "shown.raw", .Rows = {3}, .Sounds = {dir / "a.wav"}, .Expected = &shown}),
              expected);
}

TEST(BankRewrite, InsertAtTheEndOfABankWithGapsLaysItOutBackToBackAsBefore)
{
    TTempDir dir;
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(10, 50), 16000));
    WriteBytes(dir / "b.raw", {1, 2, 0xEE, 3, 4});
    WriteBytes(dir / "b.sdt", EncodeRecords({{0, 2, 8000, 0, 1}, {3, 2, 8000, 0, 1}}));
    InsertSamples({.Bank = dir / "b.raw", .Rows = {2}, .Sounds = {dir / "a.wav"}});
    TBytes data{1, 2, 3, 4};
    const TBytes audio = Pattern(10, 50);
    data.insert(data.end(), audio.begin(), audio.end());
    EXPECT_EQ(SnapshotBank(dir / "b.raw"),
              (TBankSnapshot{data, EncodeRecords({{0, 2, 8000, 0, 1}, {2, 2, 8000, 0, 1}, {4, 10, 16000, 0, 1}})}));
}

// What every command refuses for a sample the bank lacks: one error, one text.
TEST(NoSuchSample, EveryEditAndReadRefusesASampleTheBankLacksAlikeAndChangesNothing)
{
    TTempDir dir;
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(4, 50), 16000));
    const std::string bank = dir / "b.raw";
    const std::string wav = dir / "a.wav";
    const struct {
        const char* Name;
        std::function<void()> Run;
        int64_t Row;
        bool Appends;
        const char* Text;
    } cases[] = {
        {"delete",
         [&] {
             DeleteSamples({.Bank = bank, .Rows = {1, 3}});
         },
         3, false, "there is no sample 4: the bank has 3 samples"},
        {"move from",
         [&] {
             MoveSample({.Bank = bank, .Rows = {5, 0}});
         },
         5, false, "there is no sample 6: the bank has 3 samples"},
        {"move to",
         [&] {
             MoveSample({.Bank = bank, .Rows = {0, 3}});
         },
         3, false, "there is no sample 4: the bank has 3 samples"},
        {"move onto itself",
         [&] {
             MoveSample({.Bank = bank, .Rows = {3, 3}});
         },
         3, false, "there is no sample 4: the bank has 3 samples"},
        {"set",
         [&] {
             SetSampleValues({.Bank = bank, .Rows = {3}, .Values = {8000, {}, {}}});
         },
         3, false, "there is no sample 4: the bank has 3 samples"},
        {"insert", [&] { InsertSamples({.Bank = bank, .Rows = {4}, .Sounds = {wav}}); }, 4, true,
         "there is no sample 5: the bank has 3 samples (4 appends)"},
        {"replace", [&] { ReplaceSamples({.Bank = bank, .Rows = {3}, .Sounds = {wav}}); }, 3, false,
         "there is no sample 4: the bank has 3 samples"},
        {"a negative row", [&] { DeleteSamples({.Bank = bank, .Rows = {-1}}); }, -1, false,
         "there is no sample 0: the bank has 3 samples"},
        {"read", [&] { OpenSample(bank, 3); }, 3, false, "there is no sample 4: the bank has 3 samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBank(bank, {Pattern(4, 0), Pattern(4, 4), Pattern(4, 8)});
        const TBankSnapshot before = SnapshotBank(bank);
        try {
            c.Run();
            ADD_FAILURE() << "not refused";
        } catch (const TNoSuchSampleError& missing) {
            EXPECT_EQ(missing.Row(), c.Row);
            EXPECT_EQ(missing.Count(), 3);
            EXPECT_EQ(missing.Appends(), c.Appends);
            EXPECT_STREQ(missing.what(), c.Text);
        }
        EXPECT_EQ(SnapshotBank(bank), before);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.wav", "b.raw", "b.sdt"}));
    }
    EXPECT_STREQ(TNoSuchSampleError(1, 0).what(), "there is no sample 2: the bank has no samples");
    EXPECT_STREQ(TNoSuchSampleError(1, 1, true).what(), "there is no sample 2: the bank has 1 sample (2 appends)");
}

// Delete, insert, move and set on real banks, each case checked byte for byte
// against the bank it must leave: laid out back to back in index order, every
// sample not named keeping its bytes, rate and loop values. A refused case
// leaves both files as they were.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileStamp.h"
#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/SetSampleValues.h"
#include "operations/StaleBank.h"

namespace {

// A sample as the bank holds it: its bytes and the record's values but the place.
struct TSample {
    TBytes Audio;
    int32_t Rate;
    int32_t LoopStart;
    int32_t LoopEnd;
};

// Four samples told apart by bytes, rate and loops (a negative loop start too).
const std::vector<TSample> kSamples = {
    {Pattern(6, 0), 22050, -3, 4},
    {Pattern(8, 40), 44100, 10, 20},
    {Pattern(4, 90), 8000, 0, 1},
    {Pattern(10, 150), 11025, 2147483647, -2147483647 - 1},
};

enum class ELayout { BackToBack, Gapped, Empty };

// Gapped: two stray bytes before each sample after the first and four after the last.
void WriteLayout(const std::string& dataPath, ELayout layout)
{
    TBytes data;
    std::vector<TIndexRecord> records;
    if (layout != ELayout::Empty) {
        for (std::size_t k = 0; k < kSamples.size(); ++k) {
            if (layout == ELayout::Gapped && k > 0)
                data.insert(data.end(), {0xEE, 0xEE});
            const TSample& sample = kSamples[k];
            records.push_back({static_cast<int32_t>(data.size()), static_cast<int32_t>(sample.Audio.size()),
                               sample.Rate, sample.LoopStart, sample.LoopEnd});
            data.insert(data.end(), sample.Audio.begin(), sample.Audio.end());
        }
        if (layout == ELayout::Gapped)
            data.insert(data.end(), {0xDD, 0xDD, 0xDD, 0xDD});
    }
    WriteBytes(dataPath, data);
    WriteBytes(IndexPathOf(dataPath), EncodeRecords(records));
}

// The back-to-back bank of `samples`.
TBankSnapshot BankOf(const std::vector<TSample>& samples)
{
    TBankSnapshot bank;
    std::vector<TIndexRecord> records;
    for (const TSample& sample : samples) {
        records.push_back({static_cast<int32_t>(bank.Data.size()), static_cast<int32_t>(sample.Audio.size()),
                           sample.Rate, sample.LoopStart, sample.LoopEnd});
        bank.Data.insert(bank.Data.end(), sample.Audio.begin(), sample.Audio.end());
    }
    bank.Index = EncodeRecords(records);
    return bank;
}

std::vector<TSample> Picked(const std::vector<int>& rows)
{
    std::vector<TSample> samples;
    for (const int row : rows)
        samples.push_back(kSamples[static_cast<std::size_t>(row)]);
    return samples;
}

const TBytes kNewAudio1 = Pattern(12, 200);
const TBytes kNewAudio2 = Pattern(2, 7);
// A new sample as Add makes it: loop 0 and 1.
const TSample kNew1{kNewAudio1, 48000, 0, 1};
const TSample kNew2{kNewAudio2, 16000, 0, 1};

struct TEditCase {
    std::string Name;
    ELayout Layout;
    std::function<void(const TTempDir& dir)> Run;
    // The bank afterwards; nothing: refused, the bank unchanged.
    std::optional<std::vector<TSample>> Expected;
};

void RunCases(const std::vector<TEditCase>& cases)
{
    for (const TEditCase& edit : cases) {
        SCOPED_TRACE(edit.Name);
        TTempDir dir;
        WriteBytes(dir / "new1.wav", CanonicalWav(kNewAudio1, 48000));
        WriteBytes(dir / "new2.wav", CanonicalWav(kNewAudio2, 16000));
        WriteLayout(dir / "b.raw", edit.Layout);
        const TBankSnapshot before = SnapshotBank(dir / "b.raw");
        if (edit.Expected) {
            edit.Run(dir);
            EXPECT_EQ(SnapshotBank(dir / "b.raw"), BankOf(*edit.Expected));
        } else {
            EXPECT_THROW(edit.Run(dir), TBankError);
            EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
        }
        // No hidden file is left behind, whichever way the change went.
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "new1.wav", "new2.wav"}));
    }
}

std::function<void(const TTempDir&)> Delete(std::set<int> rows)
{
    return [rows](const TTempDir& dir) {
        DeleteSamples({.Bank = dir / "b.raw", .Rows = std::vector<int>(rows.begin(), rows.end())});
    };
}

std::function<void(const TTempDir&)> Move(int from, int to)
{
    return [from, to](const TTempDir& dir) { MoveSample({.Bank = dir / "b.raw", .Rows = {from, to}}); };
}

std::function<void(const TTempDir&)> Insert(int before, std::vector<std::string> names)
{
    return [before, names](const TTempDir& dir) {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(dir / name);
        InsertSamples({.Bank = dir / "b.raw", .Rows = {before}, .Sounds = paths});
    };
}

std::function<void(const TTempDir&)> Set(int row, TSampleSettings settings)
{
    return [row, settings](const TTempDir& dir) {
        SetSampleValues({.Bank = dir / "b.raw", .Rows = {row}, .Values = settings});
    };
}

TSample With(TSample sample, std::optional<int32_t> rate, std::optional<int32_t> loopStart,
             std::optional<int32_t> loopEnd)
{
    sample.Rate = rate.value_or(sample.Rate);
    sample.LoopStart = loopStart.value_or(sample.LoopStart);
    sample.LoopEnd = loopEnd.value_or(sample.LoopEnd);
    return sample;
}

}  // namespace

TEST(EditBank, Delete)
{
    using L = ELayout;
    RunCases({
        {"first", L::BackToBack, Delete({0}), Picked({1, 2, 3})},
        {"middle", L::BackToBack, Delete({1}), Picked({0, 2, 3})},
        {"last, cut off in place", L::BackToBack, Delete({3}), Picked({0, 1, 2})},
        {"several apart", L::BackToBack, Delete({0, 2}), Picked({1, 3})},
        {"several at the end", L::BackToBack, Delete({2, 3}), Picked({0, 1})},
        {"every sample: an empty bank", L::BackToBack, Delete({0, 1, 2, 3}), Picked({})},
        {"out of range", L::BackToBack, Delete({1, 4}), std::nullopt},
        {"negative row", L::BackToBack, Delete({-1}), std::nullopt},
        {"empty bank", L::Empty, Delete({0}), std::nullopt},
        {"gapped bank, last", L::Gapped, Delete({3}), Picked({0, 1, 2})},
        {"gapped bank, middle", L::Gapped, Delete({1}), Picked({0, 2, 3})},
        {"gapped bank, every sample", L::Gapped, Delete({0, 1, 2, 3}), Picked({})},
    });
}

TEST(EditBank, Move)
{
    using L = ELayout;
    RunCases({
        {"first to last", L::BackToBack, Move(0, 3), Picked({1, 2, 3, 0})},
        {"last to first", L::BackToBack, Move(3, 0), Picked({3, 0, 1, 2})},
        {"middle down by one", L::BackToBack, Move(1, 2), Picked({0, 2, 1, 3})},
        {"middle up by one", L::BackToBack, Move(2, 1), Picked({0, 2, 1, 3})},
        {"onto itself: nothing to do", L::BackToBack, Move(2, 2), Picked({0, 1, 2, 3})},
        {"from out of range", L::BackToBack, Move(4, 0), std::nullopt},
        {"to out of range", L::BackToBack, Move(0, 4), std::nullopt},
        {"empty bank", L::Empty, Move(0, 0), std::nullopt},
        {"gapped bank", L::Gapped, Move(0, 2), Picked({1, 2, 0, 3})},
    });
}

TEST(EditBank, Insert)
{
    using L = ELayout;
    const auto k = [](int row) { return kSamples[static_cast<std::size_t>(row)]; };
    RunCases({
        {"before the first", L::BackToBack, Insert(0, {"new1.wav"}), std::vector{kNew1, k(0), k(1), k(2), k(3)}},
        {"in the middle", L::BackToBack, Insert(2, {"new1.wav"}), std::vector{k(0), k(1), kNew1, k(2), k(3)}},
        {"before the last", L::BackToBack, Insert(3, {"new1.wav"}), std::vector{k(0), k(1), k(2), kNew1, k(3)}},
        {"one past the last appends", L::BackToBack, Insert(4, {"new1.wav"}),
         std::vector{k(0), k(1), k(2), k(3), kNew1}},
        {"several, in the order given", L::BackToBack, Insert(1, {"new2.wav", "new1.wav"}),
         std::vector{k(0), kNew2, kNew1, k(1), k(2), k(3)}},
        {"out of range", L::BackToBack, Insert(5, {"new1.wav"}), std::nullopt},
        {"one file unreadable: none inserted", L::BackToBack, Insert(1, {"new1.wav", "missing.wav"}), std::nullopt},
        {"empty bank", L::Empty, Insert(0, {"new1.wav", "new2.wav"}), std::vector{kNew1, kNew2}},
        {"empty bank, out of range", L::Empty, Insert(1, {"new1.wav"}), std::nullopt},
        {"gapped bank", L::Gapped, Insert(1, {"new2.wav"}), std::vector{k(0), kNew2, k(1), k(2), k(3)}},
    });
}

TEST(EditBank, Set)
{
    using L = ELayout;
    const auto k = [](int row) { return kSamples[static_cast<std::size_t>(row)]; };
    RunCases({
        {"rate of the first", L::BackToBack, Set(0, {32000, {}, {}}),
         std::vector{With(k(0), 32000, {}, {}), k(1), k(2), k(3)}},
        {"loops of the middle, extremes", L::BackToBack, Set(1, {{}, -2147483647 - 1, 2147483647}),
         std::vector{k(0), With(k(1), {}, -2147483647 - 1, 2147483647), k(2), k(3)}},
        {"all three of the last", L::BackToBack, Set(3, {1, 5, 6}), std::vector{k(0), k(1), k(2), With(k(3), 1, 5, 6)}},
        {"loop end only", L::BackToBack, Set(2, {{}, {}, 99}), std::vector{k(0), k(1), With(k(2), {}, {}, 99), k(3)}},
        {"out of range", L::BackToBack, Set(4, {{}, 1, {}}), std::nullopt},
        {"empty bank", L::Empty, Set(0, {{}, 1, {}}), std::nullopt},
        {"gapped bank", L::Gapped, Set(1, {{}, 7, {}}), std::vector{k(0), With(k(1), {}, 7, {}), k(2), k(3)}},
    });
}

TEST(EditBank, AStaleTableIsRefusedAndChangesNothing)
{
    const std::vector<std::function<void(const std::string&, const std::vector<TIndexRecord>&)>> commands = {
        [](const std::string& bank, const auto& shown) {
            DeleteSamples({.Bank = bank, .Rows = {1}, .Expected = &shown});
        },
        [](const std::string& bank, const auto& shown) {
            MoveSample({.Bank = bank, .Rows = {0, 1}, .Expected = &shown});
        },
        [](const std::string& bank, const auto& shown) {
            SetSampleValues({.Bank = bank, .Rows = {0}, .Values = {{}, 3, {}}, .Expected = &shown});
        },
        [](const std::string& bank, const auto& shown) {
            InsertSamples({.Bank = bank, .Rows = {0}, .Expected = &shown});
        },
    };
    for (std::size_t c = 0; c < commands.size(); ++c) {
        TTempDir dir;
        WriteLayout(dir / "b.raw", ELayout::BackToBack);
        const TBankSnapshot before = SnapshotBank(dir / "b.raw");
        // What the window loaded before another program added a sample.
        std::vector<TIndexRecord> shown = WriteBank(dir / "old.raw", {Pattern(6, 0)});
        EXPECT_THROW(commands[c](dir / "b.raw", shown), TStaleBankError) << c;
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), before) << c;
    }
}

TEST(EditBank, TheEndCutOffAndASetRecordAreWrittenWhereTheFilesLie)
{
    struct TInPlaceCase {
        const char* Name;
        std::function<void(const std::string& bank)> Run;
        bool InPlace;
    };
    const TInPlaceCase cases[] = {
        {"delete the last", [](const std::string& bank) { DeleteSamples({.Bank = bank, .Rows = {3}}); }, true},
        {"delete the last two",
         [](const std::string& bank) {
             DeleteSamples({.Bank = bank, .Rows = {2, 3}});
         },
         true},
        {"delete every sample",
         [](const std::string& bank) {
             DeleteSamples({.Bank = bank, .Rows = {0, 1, 2, 3}});
         },
         true},
        {"set",
         [](const std::string& bank) {
             SetSampleValues({.Bank = bank, .Rows = {1}, .Values = {{}, {}, 5}});
         },
         true},
        {"delete the middle", [](const std::string& bank) { DeleteSamples({.Bank = bank, .Rows = {1}}); }, false},
    };
    for (const TInPlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteLayout(dir / "b.raw", ELayout::BackToBack);
        const auto before = StampOf(dir / "b.raw");
        ASSERT_TRUE(before);
        c.Run(dir / "b.raw");
        const auto after = StampOf(dir / "b.raw");
        ASSERT_TRUE(after);
        EXPECT_EQ(after->Inode == before->Inode, c.InPlace);
    }
}

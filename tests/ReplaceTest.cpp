#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FakePorts.h"
#include "ReadOnlyFile.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileStamp.h"
#include "operations/ReplaceWave.h"

namespace {

TBytes Concat(const std::vector<TBytes>& parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples = {Pattern(6, 0), Pattern(8, 40), Pattern(4, 90)};
        WriteBank(dir / "b.raw", samples, 22050);
    }

    void LoadAndSelect(int row)
    {
        rig.Dialogs.Answers = {dir / "b.raw"};
        rig.Editor.Load();
        rig.Table.Select(row);
        rig.Dialogs.Log.clear();
    }

    TTempDir dir;
    TEditorRig rig;
    std::vector<TBytes> samples;
};

}  // namespace

TEST_F(ReplaceTest, MiddleSampleWithLongerEqualAndShorterAudio)
{
    for (std::size_t newSize : {12u, 8u, 2u, 0u}) {
        SetUp();
        auto rigOwner = std::make_unique<TEditorRig>();
        TEditorRig& fresh = *rigOwner;
        fresh.Dialogs.Answers = {dir / "b.raw"};
        fresh.Editor.Load();
        fresh.Table.Select(1);
        const TBytes audio = Pattern(newSize, 200);
        WriteBytes(dir / "new.wav", CanonicalWav(audio, 48000));
        fresh.Dialogs.Answers = {dir / "new.wav"};
        fresh.Editor.Replace();

        EXPECT_EQ(fresh.Dialogs.Log.back().Question, TFileQuestion::SoundToReplace);
        EXPECT_EQ(fresh.Dialogs.Log.back().SampleNumber, 2);
        EXPECT_EQ(ReadBytes(dir / "b.raw"), Concat({samples[0], audio, samples[2]})) << newSize;
        const std::vector<TIndexRecord> expected = {
            {0, 6, 22050, 0, 1},
            {6, static_cast<int32_t>(newSize), 48000, 0, 1},
            {6 + static_cast<int32_t>(newSize), 4, 22050, 0, 1},
        };
        EXPECT_EQ(ReadBytes(dir / "b.sdt"), EncodeRecords(expected)) << newSize;
        EXPECT_EQ(fresh.Table.Records(), expected);
        EXPECT_EQ(fresh.Table.CaptionOf(1), "Sound 2.wav");
        EXPECT_EQ(fresh.Table.SelectedRow(), 1);
        // What the undo history kept goes with the editor.
        rigOwner.reset();
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "new.wav"}));
    }
}

TEST_F(ReplaceTest, LastSampleHasAnEmptyTail)
{
    LoadAndSelect(2);
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(10, 7), 8000));
    rig.Dialogs.Answers = {dir / "new.wav"};
    rig.Editor.Replace();
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Concat({samples[0], samples[1], Pattern(10, 7)}));
    EXPECT_EQ(rig.Table.RecordAt(2), (TIndexRecord{14, 10, 8000, 0, 1}));
}

TEST_F(ReplaceTest, LoopValuesAreKept)
{
    const std::vector<TIndexRecord> records = {{0, 6, 8000, -1, -1}, {6, 8, 8000, 5, 1000}, {14, 4, 8000, 7, -3}};
    WriteBytes(dir / "b.sdt", EncodeRecords(records));
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(2, 7), 8000));
    const auto result = ReplaceSamples(
        {.Bank = dir / "b.raw", .Rows = {1}, .Sounds = {dir / "new.wav"}, .Expected = &records});
    EXPECT_EQ(result, (std::vector<TIndexRecord>{{0, 6, 8000, -1, -1}, {6, 2, 8000, 5, 1000}, {8, 4, 8000, 7, -3}}));
    EXPECT_EQ(ReadBytes(dir / "b.sdt"), EncodeRecords(result));
}

TEST_F(ReplaceTest, BankNotBackToBackComesOutConsistent)
{
    // Sample 1 lies after sample 2, with a gap before it and bytes after the end.
    const TBytes data = Concat({Pattern(3, 250), samples[1], Pattern(2, 240), samples[0], samples[2], Pattern(5, 230)});
    WriteBytes(dir / "b.raw", data);
    const std::vector<TIndexRecord> records = {{13, 6, 8000, 0, 1}, {3, 8, 8000, 0, 1}, {19, 4, 8000, 0, 1}};
    WriteBytes(dir / "b.sdt", EncodeRecords(records));
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(2, 7), 8000));

    const auto result = ReplaceSamples(
        {.Bank = dir / "b.raw", .Rows = {2}, .Sounds = {dir / "new.wav"}, .Expected = &records});
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Concat({samples[0], samples[1], Pattern(2, 7)}));
    EXPECT_EQ(result, (std::vector<TIndexRecord>{{0, 6, 8000, 0, 1}, {6, 8, 8000, 0, 1}, {14, 2, 8000, 0, 1}}));
}

TEST_F(ReplaceTest, SampleOutsideTheDataFileIsRefusedWithNothingWritten)
{
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(2, 7), 8000));
    const std::pair<std::vector<TIndexRecord>, std::string> cases[] = {
        {{{0, 6, 8000, 0, 1}, {6, 8, 8000, 0, 1}, {14, 5, 8000, 0, 1}}, "Read beyond end of file"},
        {{{0, 6, 8000, 0, 1}, {6, 8, 8000, 0, 1}, {-1, 4, 8000, 0, 1}}, "Sample 3 has a negative offset or size"},
    };
    for (const auto& [records, text] : cases) {
        WriteBytes(dir / "b.sdt", EncodeRecords(records));
        const TBankSnapshot before = SnapshotBank(dir / "b.raw");
        try {
            ReplaceSamples({.Bank = dir / "b.raw", .Rows = {0}, .Sounds = {dir / "new.wav"}, .Expected = &records});
            ADD_FAILURE() << text;
        } catch (const TBankError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
        EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt", "new.wav"}));
    }
}

TEST_F(ReplaceTest, ReadOnlyDataFileIsRefusedAndNothingChanges)
{
    LoadAndSelect(0);
    WriteBytes(dir / "new.wav", CanonicalWav(Pattern(2, 7), 8000));
    const TBankSnapshot before = SnapshotBank(dir / "b.raw");
    {
        TReadOnlyFile readOnly(dir / "b.raw");
        if (!readOnly.Usable())
            GTEST_SKIP() << "cannot make a file read-only here";
        rig.Dialogs.Answers = {dir / "new.wav"};
        try {
            rig.Editor.Replace();
            ADD_FAILURE() << "replaced";
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), "File access denied");
        }
    }
    EXPECT_EQ(SnapshotBank(dir / "b.raw"), before);
    EXPECT_EQ(rig.Table.Records()[0].Size, 6);
}

TEST_F(ReplaceTest, SeveralSamplesInOneRewrite)
{
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(2, 1), 8000));
    WriteBytes(dir / "c.wav", CanonicalWav(Pattern(10, 3), 16000));
    const std::vector<TIndexRecord> shown = {{0, 6, 22050, 0, 1}, {6, 8, 22050, 0, 1}, {14, 4, 22050, 0, 1}};
    const auto records = ReplaceSamples(
        {.Bank = dir / "b.raw", .Rows = {0, 2}, .Sounds = {dir / "a.wav", dir / "c.wav"}, .Expected = &shown});
    EXPECT_EQ(ReadBytes(dir / "b.raw"), Concat({Pattern(2, 1), samples[1], Pattern(10, 3)}));
    EXPECT_EQ(records, (std::vector<TIndexRecord>{{0, 2, 8000, 0, 1}, {2, 8, 22050, 0, 1}, {10, 10, 16000, 0, 1}}));
}

// Whether a Replace wrote in place or rewrote, it leaves the same bank: the
// samples back to back in index order, replaced ones from their WAVs. Written
// in place, the data file stays the same file (its inode), and nothing else
// is left beside it.
TEST_F(ReplaceTest, InPlaceOrRewrittenTheBankComesOutTheSame)
{
    const struct {
        const char* Name;
        std::vector<TIndexRecord> Records;  // over samples 0, 1, 2 as written by SetUp
        TBytes Tail;                        // bytes after the last sample
        std::map<int, std::size_t> NewSizes;
        bool InPlace;
    } cases[] = {
        {"same length in the middle", {}, {}, {{1, 8}}, true},
        {"same length, first and middle", {}, {}, {{0, 6}, {1, 8}}, true},
        {"last, longer", {}, {}, {{2, 10}}, true},
        {"last, shorter", {}, {}, {{2, 2}}, true},
        {"last, emptied", {}, {}, {{2, 0}}, true},
        {"first same, last longer", {}, {}, {{0, 6}, {2, 30}}, true},
        {"middle longer", {}, {}, {{1, 10}}, false},
        {"same length but bytes after the end", {}, {9, 9}, {{1, 8}}, false},
        {"same length, samples out of order",
         {{6, 8, 22050, 0, 1}, {0, 6, 22050, 0, 1}, {14, 4, 22050, 0, 1}}, {}, {{2, 4}}, false},
        {"same length, samples sharing bytes",
         {{0, 6, 22050, 0, 1}, {6, 8, 22050, 0, 1}, {6, 8, 22050, 0, 1}}, {}, {{1, 8}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        std::vector<TIndexRecord> records = c.Records.empty() ? std::vector<TIndexRecord>{
            {0, 6, 22050, 0, 1}, {6, 8, 22050, 0, 1}, {14, 4, 22050, 0, 1}} : c.Records;
        WriteBytes(dir / "b.sdt", EncodeRecords(records));
        TBytes data = ReadBytes(dir / "b.raw");
        data.insert(data.end(), c.Tail.begin(), c.Tail.end());
        WriteBytes(dir / "b.raw", data);
        std::map<int, std::string> replacements;
        std::vector<TBytes> expectedSamples;
        std::vector<TIndexRecord> expectedRecords;
        int32_t offset = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            TIndexRecord record = records[k];
            TBytes bytes(data.begin() + record.Offset, data.begin() + record.Offset + record.Size);
            if (const auto size = c.NewSizes.find(static_cast<int>(k)); size != c.NewSizes.end()) {
                bytes = Pattern(size->second, static_cast<uint8_t>(100 + k));
                const std::string wav = dir / ("new" + std::to_string(k) + ".wav");
                WriteBytes(wav, CanonicalWav(bytes, 11025));
                replacements[static_cast<int>(k)] = wav;
                record.SampleRate = 11025;
            }
            record.Offset = offset;
            record.Size = static_cast<int32_t>(bytes.size());
            offset += record.Size;
            expectedSamples.push_back(bytes);
            expectedRecords.push_back(record);
        }
        const auto before = StampOf(dir / "b.raw");
        const std::vector<std::string> names = dir.Names();

        TChangeRequest request{.Bank = dir / "b.raw", .Expected = &records};
        for (const auto& [row, wav] : replacements) {
            request.Rows.push_back(row);
            request.Sounds.push_back(wav);
        }
        EXPECT_EQ(ReplaceSamples(request), expectedRecords);
        EXPECT_EQ(ReadBytes(dir / "b.raw"), Concat(expectedSamples));
        EXPECT_EQ(ReadBytes(dir / "b.sdt"), EncodeRecords(expectedRecords));
        const auto after = StampOf(dir / "b.raw");
        EXPECT_EQ(after->Inode == before->Inode, c.InPlace);
        EXPECT_EQ(dir.Names(), names);
    }
}

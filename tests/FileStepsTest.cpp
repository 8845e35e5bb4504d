#include <gtest/gtest.h>

#include <optional>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BufferedCopy.h"
#include "bank/FileSteps.h"
#include "support/FaultInjection.h"

namespace {

std::optional<TIoCode> CodeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const TIoError& e) {
        return e.Code();
    }
    return std::nullopt;
}

class FileStepsTest : public ::testing::Test {
protected:
    void TearDown() override { FaultInjection::Reset(); }
    TTempDir dir;
};

}  // namespace

TEST_F(FileStepsTest, OpenFailuresCarryTheirCodes)
{
    WriteBytes(dir / "file", {1});
    EXPECT_EQ(CodeOf([&] { TFile::OpenExisting(dir / "missing", TFileAccess::ReadOnly); }), IoCode::FileNotFound);
    EXPECT_EQ(CodeOf([&] { TFile::OpenExisting(dir / "none/missing", TFileAccess::ReadOnly); }), IoCode::PathNotFound);
    EXPECT_EQ(CodeOf([&] { TFile::OpenExisting(dir / "file/below", TFileAccess::ReadOnly); }), IoCode::PathNotFound);
    EXPECT_EQ(CodeOf([&] { TFile::Create(dir / "none/new"); }), IoCode::PathNotFound);
    EXPECT_EQ(CodeOf([&] { TFile::OpenExisting(dir.Path(), TFileAccess::ReadOnly); }), IoCode::AccessDenied);
}

TEST_F(FileStepsTest, ReadOnlyFileOpensForReading)
{
    WriteBytes(dir / "ro", {1, 2, 3});
    MakeReadOnly(dir / "ro");
    TFile file = TFile::OpenExisting(dir / "ro", TFileAccess::ReadOnly);
    uint8_t bytes[3];
    file.ReadExactly(bytes, 3);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_TRUE(file.AtEnd());
}

TEST_F(FileStepsTest, ShortReadIs100AndSeekPastTheEndIsAccepted)
{
    WriteBytes(dir / "f", {1, 2, 3, 4});
    TFile file = TFile::OpenExisting(dir / "f", TFileAccess::ReadWrite);
    uint8_t bytes[8];
    file.Seek(2);
    EXPECT_EQ(CodeOf([&] { file.ReadExactly(bytes, 3); }), IoCode::ReadBeyondEnd);
    file.Seek(100);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(CodeOf([&] { file.ReadExactly(bytes, 1); }), IoCode::ReadBeyondEnd);
    EXPECT_EQ(CodeOf([&] { file.Seek(-1); }), IoCode::NegativeSeek);
    file.Seek(0);
    file.ReadExactly(bytes, 0);  // nothing to read succeeds
}

TEST_F(FileStepsTest, CopyBytesCopiesAnyRangeAndStopsShortAt100)
{
    const TBytes source = Pattern(3 << 20, 7);
    WriteBytes(dir / "src", source);
    TFile from = TFile::OpenExisting(dir / "src", TFileAccess::ReadOnly);
    TFile to = TFile::Create(dir / "dst");
    to.WriteExactly("ab", 2);
    CopyBytes(from, 5, to, (2 << 20) + 3);
    EXPECT_EQ(to.Position(), (2 << 20) + 5);
    TBytes expected = {'a', 'b'};
    expected.insert(expected.end(), source.begin() + 5, source.begin() + 5 + (2 << 20) + 3);
    EXPECT_EQ(ReadBytes(dir / "dst"), expected);
    EXPECT_EQ(CodeOf([&] { CopyBytes(from, static_cast<int64_t>(source.size()) - 10, to, 11); }),
              IoCode::ReadBeyondEnd);
}

TEST_F(FileStepsTest, CopyBytesBufferedPutsTheBytesBetweenTheirFrameInBlocksAndStopsShortAt100)
{
    const TBytes source = Pattern((3 << 20) + 100, 3);
    WriteBytes(dir / "src", source);
    TFile from = TFile::OpenExisting(dir / "src", TFileAccess::ReadOnly);
    const TBytes header = Pattern(44, 9);
    const TBytes pad = {0};
    struct TCase {
        const char* Name;
        int64_t Offset, Count;
        bool Framed;
    };
    const TCase cases[] = {
        {"nothing, framed", 7, 0, true},
        {"nothing at all", 7, 0, false},
        {"a few bytes, one write", 1, 17, true},
        {"the frame's end just past the first block", 0, (1 << 20) - 44, true},
        {"several blocks", 5, (3 << 20) + 1, true},
        {"several blocks, no frame", 5, (3 << 20) + 1, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFile to = TFile::Create(dir / "dst");
        to.WriteExactly("ab", 2);
        int64_t reported = -1;
        CopyBytesBuffered(from, c.Offset, c.Count, to, c.Framed ? header : TBytes{}, c.Framed ? pad : TBytes{},
                          [&](int64_t done) { reported = done; });
        TBytes expected = {'a', 'b'};
        if (c.Framed)
            expected.insert(expected.end(), header.begin(), header.end());
        expected.insert(expected.end(), source.begin() + c.Offset, source.begin() + c.Offset + c.Count);
        if (c.Framed)
            expected.insert(expected.end(), pad.begin(), pad.end());
        EXPECT_EQ(to.Position(), static_cast<int64_t>(expected.size()));
        EXPECT_TRUE(ReadBytes(dir / "dst") == expected);
        EXPECT_EQ(reported, c.Count > 0 ? c.Count : -1);
    }
    TFile to = TFile::Create(dir / "dst");
    EXPECT_EQ(CodeOf([&] { CopyBytesBuffered(from, static_cast<int64_t>(source.size()) - 10, 11, to, header); }),
              IoCode::ReadBeyondEnd);
    EXPECT_EQ(CodeOf([&] { CopyBytesBuffered(from, -1, 1, to); }), IoCode::NegativeSeek);
}

TEST_F(FileStepsTest, SeamFailsTheChosenStepWithTheChosenCode)
{
    WriteBytes(dir / "f", {1, 2, 3, 4});
    FaultInjection::Reset();
    FaultInjection::FailStep(3, IoCode::NoSpace);
    TFile file = TFile::OpenExisting(dir / "f", TFileAccess::ReadWrite);  // step 1
    file.Seek(0);                                                         // step 2
    uint8_t byte;
    EXPECT_EQ(CodeOf([&] { file.ReadExactly(&byte, 1); }), IoCode::NoSpace);          // step 3
    EXPECT_EQ(FaultInjection::StepsTaken(), 3);
    file.ReadExactly(&byte, 1);  // fires once only
}

TEST_F(FileStepsTest, SeamShortWriteWritesHalfThenFailsWith101)
{
    FaultInjection::Reset();
    FaultInjection::ShortWriteAt(2);
    TFile file = TFile::Create(dir / "f");
    const TBytes bytes = Pattern(10, 0);
    EXPECT_EQ(CodeOf([&] { file.WriteExactly(bytes.data(), 10); }), IoCode::DiskFull);
    file.Close();
    EXPECT_EQ(ReadBytes(dir / "f"), Pattern(5, 0));
}

TEST_F(FileStepsTest, CloseReleasesTheFileEvenWhenItFails)
{
    TFile file = TFile::Create(dir / "f");
    FaultInjection::Reset();
    FaultInjection::FailStep(1, IoCode::DeviceError);
    EXPECT_EQ(CodeOf([&] { file.Close(); }), IoCode::DeviceError);
    EXPECT_FALSE(file.IsOpen());
}

#include <gtest/gtest.h>

#include <optional>

#include "TestFiles.h"
#include "bank/BankError.h"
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

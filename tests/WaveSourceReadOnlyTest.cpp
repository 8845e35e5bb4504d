// A read-only WAV is opened read-only, as /proc shows it held: root may open any file for writing, so a
// file's permissions alone would not show how it was opened. Linux only.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestFiles.h"
#include "soundfiles/WaveSource.h"

namespace {

// The access mode (O_RDONLY, O_RDWR) with which this process holds `path`
// open, read from /proc: root may open any file for writing, so a file's
// permissions alone would not show how it was opened. -1 when it is not open.
int AccessModeOfOpenFile(const std::string& path)
{
    const auto wanted = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) != wanted)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        for (std::string key; info >> key;) {
            if (key == "flags:") {
                std::string octal;
                info >> octal;
                return std::stoi(octal, nullptr, 8) & O_ACCMODE;
            }
        }
    }
    return -1;
}

}  // namespace

TEST(WaveSourceReadOnly, ReadOnlyFileOpensAndCopies)
{
    const TTempDir dir;
    const TBytes audio = Pcm16({5, -5});
    WriteBytes(dir / "ro.wav", CanonicalWav(audio, 8000));
    ASSERT_EQ(::chmod((dir / "ro.wav").c_str(), 0444), 0);
    TWaveSource source = TWaveSource::Open(dir / "ro.wav");
    EXPECT_EQ(AccessModeOfOpenFile(dir / "ro.wav"), O_RDONLY);
    TFile out = TFile::Create(dir / "out.raw");
    source.CopyTo(out);
    out.Close();
    EXPECT_EQ(ReadBytes(dir / "out.raw"), audio);
    EXPECT_EQ(source.SampleRate(), 8000);
}

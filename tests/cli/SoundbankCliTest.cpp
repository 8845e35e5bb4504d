// Drives the soundbank executable from outside, as a script would: exit
// statuses, exact output, and what it leaves on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "bank/BankPath.h"
#include "cli/CommandTable.h"

namespace fs = std::filesystem;

namespace {

const std::string kListHeader = "Index\tSize (byte)\tStart Pos(Byte)\tSample Rate(Hz)\tLoop Start\tLoop End\n";

class SoundbankCli : public ::testing::Test {
protected:
    TRunResult Run(const std::vector<std::string>& args, const TRunOptions& options = {})
    {
        return RunProcess(SOUNDBANK_EXECUTABLE, args, options);
    }

    // A canonical 16-bit mono WAV file in the test's folder.
    std::string Wav(const std::string& name, const TBytes& audio, int32_t rate)
    {
        const std::string path = dir / name;
        WriteBytes(path, CanonicalWav(audio, rate));
        return path;
    }

    static void ExpectSuccess(const TRunResult& result, const std::string& out = "")
    {
        EXPECT_EQ(result.ExitStatus, 0);
        EXPECT_EQ(result.Out, out);
        EXPECT_EQ(result.Err, "");
    }

    TTempDir dir;
    const std::string bank = dir / "bank.raw";
};

// Samples 1 to 3 of the bank that new and add make in ThreeSampleBank.
const TBytes kAudio1 = Pattern(6, 0x10), kAudio2 = Pattern(4, 0x40), kAudio3 = Pattern(10, 0x80);

class SoundbankCliOnThreeSamples : public SoundbankCli {
protected:
    void SetUp() override
    {
        ExpectSuccess(Run({"new", bank, Wav("one.wav", kAudio1, 22050)}));
        ExpectSuccess(Run({"add", bank, Wav("two.wav", kAudio2, 44100), Wav("three.wav", kAudio3, 8000)}));
    }
};

TEST_F(SoundbankCliOnThreeSamples, NewAndAddMakeTheBankThatListShows)
{
    ExpectSuccess(Run({"list", bank}), kListHeader +
                                           "Sound 1.wav\t6\t0\t22050\t0\t1\n"
                                           "Sound 2.wav\t4\t6\t44100\t0\t1\n"
                                           "Sound 3.wav\t10\t10\t8000\t0\t1\n");
    ExpectSuccess(Run({"check", bank}), "The bank is consistent.\n");
}

TEST_F(SoundbankCliOnThreeSamples, ListAsJsonHasOneObjectPerLine)
{
    ExpectSuccess(Run({"list", "--json", bank}),
                  "[\n"
                  "  {\"caption\": \"Sound 1.wav\", \"size\": 6, \"offset\": 0, \"rate\": 22050, "
                  "\"loopStart\": 0, \"loopEnd\": 1},\n"
                  "  {\"caption\": \"Sound 2.wav\", \"size\": 4, \"offset\": 6, \"rate\": 44100, "
                  "\"loopStart\": 0, \"loopEnd\": 1},\n"
                  "  {\"caption\": \"Sound 3.wav\", \"size\": 10, \"offset\": 10, \"rate\": 8000, "
                  "\"loopStart\": 0, \"loopEnd\": 1}\n"
                  "]\n");
}

TEST_F(SoundbankCliOnThreeSamples, ExtractAllMakesTheFolderAndWritesEachSampleAsAWav)
{
    // The folder and its parent are made; each file is the 44-byte header and the sample's bytes.
    const std::string folder = dir / "out/sounds";
    ExpectSuccess(Run({"extract-all", bank, folder}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Sound 1.wav", "Sound 2.wav", "Sound 3.wav"}));
    TBytes first = {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                    1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 6, 0, 0, 0};
    first.insert(first.end(), kAudio1.begin(), kAudio1.end());
    EXPECT_EQ(ReadBytes(folder + "/Sound 1.wav"), first);
    EXPECT_EQ(ReadBytes(folder + "/Sound 2.wav"), CanonicalWav(kAudio2, 44100));
    EXPECT_EQ(ReadBytes(folder + "/Sound 3.wav"), CanonicalWav(kAudio3, 8000));
}

TEST_F(SoundbankCliOnThreeSamples, ReplaceAllTakesTheEditedFilesAndKeepsTheSamplesWithout)
{
    const std::string folder = dir / "out/sounds";
    ExpectSuccess(Run({"extract-all", bank, folder}));
    // Edited files: sample 1's removed (kept as it is), sample 2's with other, longer audio.
    fs::remove(folder + "/Sound 1.wav");
    const TBytes newAudio2 = Pcm16({1000, -1000, 2000, -2000, 3000});
    WriteBytes(folder + "/Sound 2.wav", CanonicalWav(newAudio2, 11025));
    ExpectSuccess(Run({"replace-all", bank, folder}), "replaced sample 2 with " + folder + "/Sound 2.wav\n"
                                                      "replaced sample 3 with " + folder + "/Sound 3.wav\n");
    TBytes data = kAudio1;
    data.insert(data.end(), newAudio2.begin(), newAudio2.end());
    data.insert(data.end(), kAudio3.begin(), kAudio3.end());
    EXPECT_EQ(SnapshotBank(bank),
              (TBankSnapshot{data, EncodeRecords({{0, 6, 22050, 0, 1}, {6, 10, 11025, 0, 1}, {16, 10, 8000, 0, 1}})}));
    ExpectSuccess(Run({"check", bank}), "The bank is consistent.\n");

    ExpectSuccess(Run({"extract", bank, "2", dir / "two-again.wav"}));
    EXPECT_EQ(ReadBytes(dir / "two-again.wav"), CanonicalWav(newAudio2, 11025));
}

TEST_F(SoundbankCliOnThreeSamples, ReplaceOfOneSampleMovesTheLaterOnes)
{
    ExpectSuccess(Run({"replace", bank, "1", Wav("short.wav", Pattern(2, 0xF0), 16000)}));
    ExpectSuccess(Run({"list", bank}), kListHeader +
                                           "Sound 1.wav\t2\t0\t16000\t0\t1\n"
                                           "Sound 2.wav\t4\t2\t44100\t0\t1\n"
                                           "Sound 3.wav\t10\t6\t8000\t0\t1\n");
    ExpectSuccess(Run({"check", bank}), "The bank is consistent.\n");
}

TEST_F(SoundbankCli, ListShowsStoredValuesAsTheyAre)
{
    WriteBytes(bank, Pattern(8, 0));
    WriteBytes(IndexPathOf(bank), EncodeRecords({{0, 8, 22050, -5, -1}, {8, 0, -1, 2147483647, -2147483647 - 1}}));
    ExpectSuccess(Run({"list", bank}), kListHeader +
                                           "Sound 1.wav\t8\t0\t22050\t-5\t-1\n"
                                           "Sound 2.wav\t0\t8\t-1\t2147483647\t-2147483648\n");
    ExpectSuccess(Run({"list", bank, "--json"}),
                  "[\n"
                  "  {\"caption\": \"Sound 1.wav\", \"size\": 8, \"offset\": 0, \"rate\": 22050, "
                  "\"loopStart\": -5, \"loopEnd\": -1},\n"
                  "  {\"caption\": \"Sound 2.wav\", \"size\": 0, \"offset\": 8, \"rate\": -1, "
                  "\"loopStart\": 2147483647, \"loopEnd\": -2147483648}\n"
                  "]\n");

    WriteBytes(IndexPathOf(bank), {});
    ExpectSuccess(Run({"list", bank}), kListHeader);
    ExpectSuccess(Run({"list", bank, "--json"}), "[]\n");
}

TEST_F(SoundbankCli, WrongUsageExitsWithTwoAndChangesNothing)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4), Pattern(4, 8)});
    const std::string wav = Wav("a.wav", Pattern(2, 0), 8000);
    const TBankSnapshot before = SnapshotBank(bank);
    const std::string hint = ".\nRun 'soundbank --help' for more information.\n";
    const std::string noFourth = "soundbank: " + bank + ": there is no sample 4: the bank has 3 samples.\n";
    const std::string rateRange = "must be a whole number from 1 to 2147483647";
    const std::string loopRange = "must be a whole number from -2147483648 to 2147483647";
    struct TCase {
        std::vector<std::string> Args;
        std::string Err;  // the whole of stderr; empty: only its form is checked
    };
    const TCase cases[] = {
        {{"-q"}, "soundbank: a command is required" + hint},
        {{"help", "frobnicate"}, "soundbank: unknown command 'frobnicate'" + hint},
        {{"help", "delete", bank, "1"}, "soundbank: help takes one COMMAND at most" + hint},
        {{"extract", bank, "1", dir / "x.flac", "--type", "flacc"}, ""},
        {{"add", bank, "-", "-"}, "soundbank: - (standard input) can be given only once: it can be read only once.\n"},
        {{"frobnicate", bank}, "soundbank: unknown command 'frobnicate'" + hint},
        {{"--frobnicate"}, "soundbank: unknown option '--frobnicate'" + hint},
        {{"list"}, ""},
        {{"list", bank, "--bogus"}, ""},
        {{"list", bank, "extra"}, ""},
        {{"extract", bank, "1"}, ""},
        {{"add", bank}, ""},
        {{"extract", bank, "0", dir / "x.wav"},
         "soundbank: N: must be a sample number counting from 1, not '0'" + hint},
        {{"extract", bank, "abc", dir / "x.wav"},
         "soundbank: N: must be a sample number counting from 1, not 'abc'" + hint},
        {{"replace", bank, "-1", wav}, ""},
        {{"replace", bank, "+1", wav}, "soundbank: N: must be a sample number counting from 1, not '+1'" + hint},
        {{"play", bank, "1.0"}, "soundbank: N: must be a sample number counting from 1, not '1.0'" + hint},
        {{"extract", bank, "4", dir / "x.wav"},
         "soundbank: " + bank + ": there is no sample 4: the bank has 3 samples.\n"},
        {{"replace", bank, "010", wav}, "soundbank: " + bank + ": there is no sample 10: the bank has 3 samples.\n"},
        {{"play", bank, "99999999999999999999"},
         "soundbank: " + bank + ": there is no sample 99999999999999999999: the bank has 3 samples.\n"},
        {{"extract-all", bank, ""}, "soundbank: DIR must not be empty.\n"},
        {{"add", bank, wav, "--rate", "999"}, "soundbank: --rate: Value 999 not in range 1000 to 768000" + hint},
        {{"new", bank, wav, "--rate", "fast"}, ""},
        {{"replace-all", bank, dir.Path(), "--rate", "768001"}, ""},
        {{"list", bank, "--rate", "8000"}, ""},
        // The commands that edit the bank itself.
        {{"delete", bank}, ""},
        {{"delete", bank, "2", "4"}, noFourth},
        {{"delete", bank, "1", "0"}, "soundbank: N: must be a sample number counting from 1, not '0'" + hint},
        {{"insert", bank, "5", wav},
         "soundbank: " + bank + ": there is no sample 5: the bank has 3 samples (4 appends).\n"},
        {{"insert", bank, "1"}, ""},
        {{"move", bank, "1", "4"}, noFourth},
        {{"move", bank, "4", "1"}, noFourth},
        {{"move", bank, "1"}, ""},
        {{"set", bank, "1"}, "soundbank: set needs a value to set: --rate, --loop-start or --loop-end.\n"},
        {{"set", bank, "4", "--rate", "8000"}, noFourth},
        {{"set", bank, "1", "--rate", "0"}, "soundbank: --rate: Sample rate " + rateRange + ", not '0'.\n"},
        {{"set", bank, "1", "--rate", "2147483648"},
         "soundbank: --rate: Sample rate " + rateRange + ", not '2147483648'.\n"},
        {{"set", bank, "1", "--rate", "-8000"}, "soundbank: --rate: Sample rate " + rateRange + ", not '-8000'.\n"},
        {{"set", bank, "1", "--loop-start", "2147483648"},
         "soundbank: --loop-start: Loop start " + loopRange + ", not '2147483648'.\n"},
        {{"set", bank, "1", "--loop-end=-2147483649"},
         "soundbank: --loop-end: Loop end " + loopRange + ", not '-2147483649'.\n"},
        {{"set", bank, "1", "--loop-end", "1e3"}, "soundbank: --loop-end: Loop end " + loopRange + ", not '1e3'.\n"},
        {{"set", bank, "1", "--loop-start", "5", "--loop-end", "x"},
         "soundbank: --loop-end: Loop end " + loopRange + ", not 'x'.\n"},
    };
    for (const TCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.Args)
            line += " [" + arg + "]";
        SCOPED_TRACE("soundbank" + line);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitStatus, 2);
        EXPECT_EQ(result.Out, "");
        if (c.Err.empty()) {
            // "soundbank: what is wrong." and the pointer to help.
            EXPECT_EQ(result.Err.rfind("soundbank: ", 0), 0u) << result.Err;
            EXPECT_TRUE(result.Err.ends_with(hint)) << result.Err;
        } else {
            EXPECT_EQ(result.Err, c.Err);
        }
        EXPECT_EQ(SnapshotBank(bank), before);
    }
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
}

TEST_F(SoundbankCli, FailuresExitWithOneAndNameTheFileWithTheSystemsReason)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4)});
    const std::string wav = Wav("a.wav", Pattern(2, 0), 8000);

    // Sample 2 lies past the end of its data file.
    const std::string shortBank = dir / "short.raw";
    WriteBytes(shortBank, Pattern(10, 0));
    WriteBytes(IndexPathOf(shortBank), EncodeRecords({{0, 4, 8000, 0, 1}, {4, 100, 8000, 0, 1}}));
    // An index without its data file, and one with a partial last record.
    const std::string noData = dir / "no-data.raw";
    WriteBytes(IndexPathOf(noData), EncodeRecords({{0, 4, 8000, 0, 1}}));
    const std::string partial = dir / "partial.raw";
    WriteBytes(partial, {});
    WriteBytes(IndexPathOf(partial), Pattern(27, 0));
    // A folder whose Sound 1.wav is fine and whose Sound 2.wav claims more audio than it holds.
    const std::string edits = dir / "edits";
    fs::create_directory(edits);
    WriteBytes(edits + "/Sound 1.wav", CanonicalWav(Pattern(8, 1), 8000));
    TBytes cut = CanonicalWav(Pattern(40, 1), 8000);
    cut.resize(60);
    WriteBytes(edits + "/Sound 2.wav", cut);

    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"list", dir / "missing.raw"}, "soundbank: " + dir / "missing.raw: No such file or directory.\n"},
        {{"list", partial}, "soundbank: " + dir / "partial.sdt: Read beyond end of file.\n"},
        {{"add", bank, dir / "missing.wav"}, "soundbank: " + dir / "missing.wav: No such file or directory.\n"},
        {{"add", bank, wav, dir / "missing.wav"},
         "soundbank: " + dir / "missing.wav: No such file or directory.\nsoundbank: " + wav + " was added before " +
             (dir / "missing.wav") + " failed.\n"},
        {{"replace", bank, "2", dir / "missing.wav"},
         "soundbank: " + dir / "missing.wav: No such file or directory.\n"},
        {{"replace-all", bank, edits}, "soundbank: " + edits + "/Sound 2.wav: Read beyond end of file.\n"},
        {{"replace-all", bank, dir / "no-such-folder"},
         "soundbank: " + dir / "no-such-folder: No such file or directory.\n"},
        {{"extract", bank, "1", dir / "no-folder/x.wav"},
         "soundbank: " + dir / "no-folder/x.wav: there is no folder " + dir / "no-folder.\n"},
        {{"extract", shortBank, "2", dir / "x.wav"},
         "soundbank: sample 2: " + shortBank + ": Read beyond end of file.\n"},
        {{"extract-all", shortBank, dir / "all"},
         "soundbank: sample 2: " + shortBank + ": Read beyond end of file.\n"},
        {{"play", noData, "1"}, "soundbank: sample 1: " + noData + ": No such file or directory.\n"},
        {{"check", noData}, "soundbank: " + noData + ": No such file or directory.\n"},
        {{"new", dir / "no-folder/new.raw", wav},
         "soundbank: " + dir / "no-folder/new.raw: there is no folder " + dir / "no-folder.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args.back());
        const TBankSnapshot before = SnapshotBank(bank);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, c.Err);
        // "add a.wav missing.wav" is the one case that keeps what it did before the failure.
        if (c.Args[0] != "add" || c.Args.size() == 3) {
            EXPECT_EQ(SnapshotBank(bank), before);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
    EXPECT_TRUE(fs::exists(dir / "all/Sound 1.wav"));   // extracted before the failure
    EXPECT_FALSE(fs::exists(dir / "all/Sound 2.wav"));
    EXPECT_EQ(ReadBytes(IndexPathOf(bank)).size(), 3 * 20u);  // a.wav was added before missing.wav failed
}

// Run in the test's folder: every failure names the file as it was typed, and says what is wrong with it
// in words a user can act on, the system's own where the system refused.
TEST_F(SoundbankCli, AFailureNamesTheFileAsTypedWithAReasonToActOn)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4)});
    WriteBytes(dir / "lone.raw", Pattern(4, 0));  // no index beside it
    fs::create_directory(dir / "sounds");
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"list", "lone.raw"}, "soundbank: lone.raw: no index file lone.sdt beside lone.raw.\n"},
        {{"extract", "./lone.raw", "1", "x.wav"}, "soundbank: ./lone.raw: no index file lone.sdt beside lone.raw.\n"},
        {{"list", "nope.raw"}, "soundbank: nope.raw: No such file or directory.\n"},
        {{"list", "sounds"}, "soundbank: sounds: is a folder, not a bank data file.\n"},
        {{"add", "sounds/", "a.wav"}, "soundbank: sounds/: is a folder, not a bank data file.\n"},
        {{"list", "-"},
         "soundbank: -: a bank is a data file with its index beside it, and cannot be standard input.\n"},
        {{"extract", "bank.raw", "1", "no-folder/x.wav"},
         "soundbank: no-folder/x.wav: there is no folder no-folder.\n"},
        {{"extract", "bank.raw", "1", "/dev/full"}, "soundbank: /dev/full: No space left on device.\n"},
        {{"add", "bank.raw", "missing.wav"}, "soundbank: missing.wav: No such file or directory.\n"},
    };
    TRunOptions inFolder;
    inFolder.WorkingDirectory = dir.Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        const TBankSnapshot before = SnapshotBank(bank);
        const TRunResult result = Run(c.Args, inFolder);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(SnapshotBank(bank), before);
    }
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
    EXPECT_FALSE(fs::exists(dir / "sounds.sdt"));
}

// Run in the test's folder, so that the paths are shown as a user types them.
TEST_F(SoundbankCli, AFileThatIsNoWavIsNamedAsGiven)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4)});
    Wav("a.wav", Pattern(2, 0x10), 8000);
    Wav("b.wav", Pattern(4, 0x20), 8000);
    WriteBytes(dir / "c.wav", TBytes(100, 'x'));
    TBytes stereo = CanonicalWav(Pattern(8, 0), 8000);
    stereo[22] = 2;  // two channels, but a block align of one 16-bit channel
    WriteBytes(dir / "stereo.wav", stereo);
    fs::create_directories(dir / "edits");
    Wav("edits/Sound 1.wav", Pattern(2, 0), 8000);
    WriteBytes(dir / "edits/Sound 2.wav", TBytes(100, 'x'));
    // Sound files that are cut short, of an encoding no decoder reads, or at a
    // rate no sample can have: each named in front of the reason, as given.
    TBytes cutWav = CanonicalWav(Pattern(40, 1), 8000);
    cutWav.resize(60);
    WriteBytes(dir / "cut.wav", cutWav);
    TBytes float16 = CanonicalWav(Pattern(8, 0), 8000);
    float16[20] = 3;  // IEEE float, in 16 bits
    WriteBytes(dir / "f16.wav", float16);
    TBytes rate0 = CanonicalWav(Pattern(8, 0), 8000);
    std::fill(rate0.begin() + 24, rate0.begin() + 28, 0);
    WriteBytes(dir / "r0.wav", rate0);
    Wav("long.wav", Pattern(40000, 3), 8000);
    ASSERT_EQ(std::system(("cd '" + dir.Path() + "' && flac --silent -o long.flac long.wav").c_str()), 0);
    TBytes cutFlac = ReadBytes(dir / "long.flac");
    cutFlac.resize(cutFlac.size() / 2);
    WriteBytes(dir / "cut.flac", cutFlac);
    // MP3s with 40 bytes of their frames inverted, with and without a LAME tag.
    std::vector<int16_t> chirp;
    for (int i = 0; i < 3 * 44100; ++i)
        chirp.push_back(static_cast<int16_t>(12000 * std::sin(0.02 * i + 1e-6 * i * i)));
    Wav("chirp.wav", Pcm16(chirp), 44100);
    ASSERT_EQ(std::system(("cd '" + dir.Path() + "' && lame --quiet chirp.wav tag.mp3 && lame --quiet -t chirp.wav "
                           "notag.mp3").c_str()),
              0);
    for (const char* name : {"tag.mp3", "notag.mp3"}) {
        TBytes mp3 = ReadBytes(dir / name);
        for (std::size_t k = 0; k < 40; ++k)
            mp3[mp3.size() / 2 + k] ^= 0xFF;
        WriteBytes(dir / (std::string("damaged-") + name), mp3);
    }
    TRunOptions inFolder;
    inFolder.WorkingDirectory = dir.Path();

    const struct {
        std::vector<std::string> Args;
        std::string Err;
        int SamplesAfter;
    } cases[] = {
        {{"add", "bank.raw", "cut.wav"}, "soundbank: cut.wav: Read beyond end of file.\n", 2},
        {{"add", "bank.raw", "cut.flac"}, "soundbank: cut.flac: Read beyond end of file.\n", 2},
        {{"add", "bank.raw", "f16.wav"}, "soundbank: f16.wav: Unsupported WAV format: 16-bit float.\n", 2},
        {{"add", "bank.raw", "damaged-tag.mp3"},
         "soundbank: damaged-tag.mp3: Damaged sound file: the MP3 audio does not match the checksum in its LAME "
         "tag.\n",
         2},
        {{"add", "bank.raw", "r0.wav"},
         "soundbank: r0.wav: The WAV file's sample rate of 0 Hz is outside the 1 to 2147483647 Hz a sample can have.\n",
         2},
        {{"add", "bank.raw", "c.wav"}, "soundbank: c.wav: Unsupported sound file: Format not recognised.\n", 2},
        {{"new", "bank.raw", "./c.wav"}, "soundbank: ./c.wav: Unsupported sound file: Format not recognised.\n", 2},
        {{"replace", "bank.raw", "2", "stereo.wav"},
         "soundbank: stereo.wav: The WAV file's block align (2) does not match 2 channels of 16 bits.\n",
         2},
        {{"replace-all", "bank.raw", "edits"},
         "soundbank: edits/Sound 2.wav: Unsupported sound file: Format not recognised.\n",
         2},
        // Those added before the failure are named, the ones after it were not tried.
        {{"add", "bank.raw", "a.wav", "c.wav", "b.wav"},
         "soundbank: c.wav: Unsupported sound file: Format not recognised.\nsoundbank: a.wav was added before c.wav "
         "failed.\n",
         3},
        {{"add", "bank.raw", "a.wav", "b.wav", "a.wav", "c.wav"},
         "soundbank: c.wav: Unsupported sound file: Format not recognised.\nsoundbank: a.wav, b.wav and a.wav were "
         "added before c.wav failed.\n",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args.back());
        const TRunResult result = Run(c.Args, inFolder);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(ReadBytes(IndexPathOf(bank)).size(), static_cast<std::size_t>(c.SamplesAfter) * 20u);
    }
    // Without a tag the damage cannot always be told (libmpg123 resyncs and
    // goes on), but what the decoder has to say never reaches the terminal.
    const TRunResult untagged = Run({"add", "bank.raw", "damaged-notag.mp3"}, inFolder);
    const std::string ownLine = "soundbank: damaged-notag.mp3: ";
    EXPECT_TRUE(untagged.Err.empty() || (untagged.Err.starts_with(ownLine) &&
                                         untagged.Err.find('\n') == untagged.Err.size() - 1))
        << untagged.Err;
}

TEST_F(SoundbankCli, CheckPrintsEveryProblemSampleBySample)
{
    WriteBytes(bank, Pattern(30, 0));
    WriteBytes(IndexPathOf(bank), EncodeRecords({{0, 10, 8000, 0, 1}, {12, 4, 8000, 0, 1}, {16, -2, 8000, 0, 1}}));
    const TBankSnapshot before = SnapshotBank(bank);
    const TRunResult result = Run({"check", bank});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out,
              "sample 2: starts at byte 12, 2 bytes after the end of sample 1 at byte 10 (a gap)\n"
              "sample 3: size -2 is negative\n"
              "data file has 14 bytes after the end of the last sample at byte 16\n");
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(SnapshotBank(bank), before);
}

// A folder without a single usable file is a failure: a typo in DIR must not pass for success.
TEST_F(SoundbankCli, ReplaceAllWithoutMatchingFilesFailsAndLeavesTheBankAlone)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4)});
    const std::string folder = dir / "edits";
    fs::create_directory(folder);
    WriteBytes(folder + "/Sound 3.wav", CanonicalWav(Pattern(2, 0), 8000));   // no such sample
    WriteBytes(folder + "/sound 1.wav", CanonicalWav(Pattern(2, 0), 8000));   // not the caption
    WriteBytes(folder + "/Sound 02.WAV", CanonicalWav(Pattern(2, 0), 8000));  // nor this
    WriteBytes(folder + "/take 7.wav", CanonicalWav(Pattern(2, 0), 8000));
    WriteBytes(folder + "/notes.txt", {'x'});                                 // not a .wav: not mentioned
    fs::create_directory(folder + "/Sound 1.wav");                             // a folder, not a file
    fs::create_symlink(dir / "gone.wav", folder + "/Sound 2.wav");             // a link that leads nowhere
    const TBankSnapshot before = SnapshotBank(bank);

    const TRunResult result = Run({"replace-all", bank, folder});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "soundbank: " + folder +
                  "/Sound 02.WAV: skipped, the name for sample 2 is \"Sound 2.wav\"\n"
                  "soundbank: " +
                  folder +
                  "/Sound 3.wav: skipped, the bank has no sample 3\n"
                  "soundbank: " +
                  folder +
                  "/sound 1.wav: skipped, the name for sample 1 is \"Sound 1.wav\"\n"
                  "soundbank: " +
                  folder +
                  "/take 7.wav: skipped, not named \"Sound N.wav\" for a sample N of the bank\n"
                  "soundbank: " +
                  folder +
                  ": Nothing to replace: no file is named \"Sound N.wav\" for a sample N of the "
                  "bank.\n");
    EXPECT_EQ(SnapshotBank(bank), before);

    fs::create_directory(dir / "empty");
    const TRunResult empty = Run({"replace-all", bank, dir / "empty"});
    EXPECT_EQ(empty.ExitStatus, 1);
    EXPECT_EQ(empty.Err,
              "soundbank: " + (dir / "empty") +
                  ": Nothing to replace: no file is named \"Sound N.wav\" for a sample N of the bank.\n");
    // -q silences the skipped files, not the failure.
    const TRunResult quiet = Run({"replace-all", "-q", bank, folder});
    EXPECT_EQ(quiet.ExitStatus, 1);
    EXPECT_EQ(quiet.Err,
              "soundbank: " + folder +
                  ": Nothing to replace: no file is named \"Sound N.wav\" for a sample N of the bank.\n");
    EXPECT_EQ(SnapshotBank(bank), before);
}

TEST_F(SoundbankCli, ReplaceAllListsTheFilesItUsedAndThoseItSkipped)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4), Pattern(4, 8)}, 8000);
    const std::string folder = dir / "edits";
    fs::create_directory(folder);
    WriteBytes(folder + "/Sound 3.wav", CanonicalWav(Pattern(2, 0x30), 8000));
    WriteBytes(folder + "/Sound 1.wav", CanonicalWav(Pattern(6, 0x10), 8000));
    WriteBytes(folder + "/Sound 01.wav", CanonicalWav(Pattern(8, 0x20), 8000));
    // A link to a sound file elsewhere is used as the file.
    WriteBytes(dir / "elsewhere.wav", CanonicalWav(Pattern(4, 0x40), 8000));
    fs::create_symlink(dir / "elsewhere.wav", folder + "/Sound 2.wav");

    const TRunResult result = Run({"replace-all", bank, folder});
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, "replaced sample 1 with " + folder + "/Sound 1.wav\n"
                          "replaced sample 2 with " + folder + "/Sound 2.wav\n"
                          "replaced sample 3 with " + folder + "/Sound 3.wav\n");
    EXPECT_EQ(result.Err,
              "soundbank: " + folder + "/Sound 01.wav: skipped, the name for sample 1 is \"Sound 1.wav\"\n");
    TBytes data = Pattern(6, 0x10);
    for (const TBytes& part : {Pattern(4, 0x40), Pattern(2, 0x30)})
        data.insert(data.end(), part.begin(), part.end());
    EXPECT_EQ(SnapshotBank(bank).Data, data);
}

TEST_F(SoundbankCli, HelpAndVersion)
{
    ExpectSuccess(Run({"--version"}), std::string("soundbank ") + SOUNDBANK_VERSION + "\n");
    ExpectSuccess(Run({"-V"}), std::string("soundbank ") + SOUNDBANK_VERSION + "\n");

    const TRunResult help = Run({"--help"});
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_EQ(help.Err, "");
    for (const char* command : {"list", "extract", "extract-all", "add", "new", "replace", "replace-all", "insert",
                                "delete", "move", "set", "play", "check"})
        EXPECT_NE(help.Out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    ExpectSuccess(Run({"help"}), help.Out);

    // Alone, the program lists the commands, and still wants one.
    const TRunResult alone = Run({});
    EXPECT_EQ(alone.ExitStatus, 2);
    EXPECT_EQ(alone.Out, "");
    EXPECT_EQ(alone.Err, help.Out);

    const TRunResult extractHelp = Run({"extract", "--help"});
    EXPECT_EQ(extractHelp.ExitStatus, 0);
    EXPECT_NE(extractHelp.Out.find("soundbank extract [OPTIONS] BANK N OUT"), std::string::npos)
        << extractHelp.Out;
    EXPECT_NE(extractHelp.Out.find("FLAC"), std::string::npos) << extractHelp.Out;
    ExpectSuccess(Run({"help", "extract"}), extractHelp.Out);
}

// Each command's help ends with the exit statuses it can give, and no other.
TEST_F(SoundbankCli, EachCommandsHelpListsItsExitStatuses)
{
    const std::string usual = "Exit status: 0 success, 1 the operation failed, 2 wrong usage.\n";
    const struct {
        const char* Command;
        std::string Ending;
    } cases[] = {
        {"list", usual},
        {"extract", usual},
        {"delete", usual},
        {"play", "Exit status: 0 success, 1 the operation failed, or there is no sound output, 2 wrong usage, 130 "
                 "stopped by Ctrl+C.\n"},
        {"check", "Exit status: 0 the bank is consistent, 1 a problem found, or the bank could not be read, 2 "
                  "wrong usage.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        const TRunResult help = Run({c.Command, "--help"});
        EXPECT_EQ(help.ExitStatus, 0);
        // Laid out for 80 columns off a terminal, the line may be broken: compare it joined again.
        std::string joined = help.Out;
        for (std::size_t at; (at = joined.find("\n", joined.rfind("Exit status:"))) < joined.size() - 1;)
            joined.replace(at, joined.find_first_not_of(' ', at + 1) - at, " ");
        EXPECT_TRUE(joined.ends_with(c.Ending)) << help.Out;
    }
}

// Every command takes -h and -q besides its own options, and its help says so.
TEST_F(SoundbankCli, EachCommandsHelpListsEveryOptionItTakes)
{
    for (const TCommandRow& row : CommandTable()) {
        const std::string command(row.Name);
        SCOPED_TRACE(command);
        const TRunResult help = Run({command, "--help"});
        EXPECT_EQ(help.ExitStatus, 0);
        std::vector<std::string> options = {"-h,--help", "-q,--quiet"};
        for (const ECommandOption option : row.Options)
            options.emplace_back(OptionRow(option).Name);
        for (const std::string& option : options)
            EXPECT_NE(help.Out.find("  " + option + " "), std::string::npos) << option << " in\n" << help.Out;
    }
    // Taken after the command's name as before it.
    WriteBank(bank, {Pattern(4, 0)});
    const TRunResult quiet = Run({"move", bank, "1", "1", "-q"});
    EXPECT_EQ(quiet.ExitStatus, 0);
    EXPECT_EQ(quiet.Err, "");
}

// Off a terminal, help is laid out for 80 columns: every line of it, the program's and each command's.
TEST_F(SoundbankCli, HelpFitsItsWidth)
{
    for (const char* command : {"", "list", "extract", "add", "replace-all", "insert", "set", "play", "check"}) {
        const TRunResult help = std::string(command).empty() ? Run({"--help"}) : Run({command, "--help"});
        std::istringstream lines(help.Out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 80u) << command << ": " << line;
    }
}

TEST_F(SoundbankCli, QuietSilencesProgressAndNotesButNotFailures)
{
    WriteBank(bank, {Pattern(3000, 0), Pattern(5000, 1)});
    TRunOptions onTerminal;
    onTerminal.StderrOnTerminal = true;
    const TRunResult quiet = Run({"-q", "extract-all", bank, dir / "quiet"}, onTerminal);
    EXPECT_EQ(quiet.ExitStatus, 0);
    EXPECT_EQ(quiet.Err, "");
    ExpectSuccess(Run({"move", bank, "1", "1", "--quiet"}));
    EXPECT_EQ(Run({"move", bank, "1", "1"}).Err, "soundbank: sample 1 is already there: nothing to do\n");
    const TRunResult failed = Run({"list", "-q", dir / "missing.raw"});
    EXPECT_EQ(failed.ExitStatus, 1);
    EXPECT_EQ(failed.Err, "soundbank: " + dir / "missing.raw: No such file or directory.\n");
}

// "-" as a sound file is standard input, of any kind and length; it is read once.
TEST_F(SoundbankCli, ASoundFileFromStandardInput)
{
    const TBytes audio1 = Pcm16({100, -100, 200, -200}), audio2 = Pcm16({7, 8, 9});
    const std::string wav1 = Wav("one.wav", audio1, 22050), wav2 = Wav("two.wav", audio2, 8000);
    TRunOptions from1, from2;
    from1.StdinPath = wav1;
    from2.StdinPath = wav2;
    ExpectSuccess(Run({"new", bank, "-"}, from1));
    ExpectSuccess(Run({"add", bank, wav1, "-"}, from2));
    ExpectSuccess(Run({"insert", bank, "1", "-"}, from2));
    ExpectSuccess(Run({"replace", bank, "3", "-"}, from2));
    TBytes data = audio2;
    data.insert(data.end(), audio1.begin(), audio1.end());
    data.insert(data.end(), audio2.begin(), audio2.end());
    data.insert(data.end(), audio2.begin(), audio2.end());
    EXPECT_EQ(SnapshotBank(bank), (TBankSnapshot{data, EncodeRecords({{0, 6, 8000, 0, 1},
                                                                      {6, 8, 22050, 0, 1},
                                                                      {14, 6, 8000, 0, 1},
                                                                      {20, 6, 8000, 0, 1}})}));

    // What cannot be read is named as it was given, and leaves the bank alone.
    const TBankSnapshot before = SnapshotBank(bank);
    WriteBytes(dir / "noise", TBytes(3000, 'x'));
    TRunOptions fromNoise;
    fromNoise.StdinPath = dir / "noise";
    const TRunResult refused = Run({"add", bank, "-"}, fromNoise);
    EXPECT_EQ(refused.ExitStatus, 1);
    EXPECT_EQ(refused.Err, "soundbank: -: Unsupported sound file: Format not recognised.\n");
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bank.raw", "bank.sdt", "noise", "one.wav", "two.wav"}));
}

// Standard output has no name to choose a kind of file by: --type does.
TEST_F(SoundbankCli, ExtractToStandardOutputWritesTheKindAskedFor)
{
    const TBytes audio = Pcm16({0, 1000, -1000, 2000, -2000, 0});
    WriteBank(bank, {audio});
    WriteBytes(IndexPathOf(bank), EncodeRecords({{0, 12, 16000, 0, 1}}));
    TRunOptions toFile;
    toFile.StdoutPath = dir / "stream.flac";
    WriteBytes(toFile.StdoutPath, {});
    const TRunResult flac = Run({"extract", bank, "1", "-", "--type", "flac"}, toFile);
    EXPECT_EQ(flac.ExitStatus, 0);
    EXPECT_EQ(flac.Err, "");
    const TBytes stream = ReadBytes(toFile.StdoutPath);
    EXPECT_EQ(std::string(stream.begin(), stream.begin() + std::min<std::ptrdiff_t>(4, std::ssize(stream))), "fLaC");
    // Read back, it is the sample's audio and rate.
    ExpectSuccess(Run({"new", dir / "back.raw", toFile.StdoutPath}));
    EXPECT_EQ(ReadBytes(dir / "back.raw"), audio);
    EXPECT_EQ(Run({"list", dir / "back.raw"}).Out, kListHeader + "Sound 1.wav\t12\t0\t16000\t0\t1\n");
    // --type wins over the name too.
    ExpectSuccess(Run({"extract", bank, "1", dir / "named.wav", "--type", "FLAC"}));
    EXPECT_EQ(ReadBytes(dir / "named.wav"), ReadBytes(toFile.StdoutPath));
}

TEST_F(SoundbankCli, CheckAsJson)
{
    WriteBank(bank, {Pattern(4, 0), Pattern(4, 4)});
    ExpectSuccess(Run({"check", bank, "--json"}), "[]\n");
    WriteBytes(IndexPathOf(bank), EncodeRecords({{0, 4, 8000, 0, 1}, {4, 2, 0, 0, 1}}));
    const TRunResult broken = Run({"check", "--json", bank});
    EXPECT_EQ(broken.ExitStatus, 1);
    EXPECT_EQ(broken.Err, "");
    EXPECT_EQ(broken.Out, "[\n"
                          "  {\"sample\": 2, \"problem\": \"rate 0 Hz is not positive\"},\n"
                          "  {\"sample\": null, \"problem\": \"data file has 2 bytes after the end of the last "
                          "sample at byte 6\"}\n"
                          "]\n");
}

TEST_F(SoundbankCli, ProgressIsDrawnOnlyOnATerminalAndErasedAtTheEnd)
{
    WriteBank(bank, {Pattern(3000, 0), Pattern(5000, 1)});
    ExpectSuccess(Run({"extract-all", bank, dir / "piped"}));

    TRunOptions onTerminal;
    onTerminal.StderrOnTerminal = true;
    const TRunResult shown = Run({"extract-all", bank, dir / "shown"}, onTerminal);
    EXPECT_EQ(shown.ExitStatus, 0);
    EXPECT_EQ(shown.Out, "");
    EXPECT_NE(shown.Err.find("Extracting"), std::string::npos) << shown.Err;
    EXPECT_NE(shown.Err.find("] 100%"), std::string::npos) << shown.Err;
    // The last thing written blanks the line and returns to its start.
    const std::size_t lastReturn = shown.Err.find_last_of('\r', shown.Err.size() - 2);
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(shown.Err.back(), '\r');
    EXPECT_EQ(shown.Err.find_first_not_of(' ', lastReturn + 1), shown.Err.size() - 1);
    EXPECT_EQ(ReadBytes(dir / "shown/Sound 2.wav"), ReadBytes(dir / "piped/Sound 2.wav"));
}

TEST_F(SoundbankCli, PlayWithoutAnAudioServerFailsWithTheReasonUnlessThereIsNothingToPlay)
{
    WriteBank(bank, {Pcm16({0, 1000, 0, -1000}), {}});
    TRunOptions noServer;
    noServer.Environment = {"PULSE_SERVER=unix:/nonexistent/socket"};
    const TRunResult result = Run({"play", bank, "1"}, noServer);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "soundbank: No sound output: Connection refused.\n");

    ExpectSuccess(Run({"play", bank, "2"}, noServer));  // a sample of no bytes
}

TEST_F(SoundbankCli, OutputThatCannotBeWrittenIsAFailure)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    WriteBank(bank, {Pattern(4, 0)});
    TRunOptions toFullDevice;
    toFullDevice.StdoutPath = "/dev/full";
    TRunOptions toClosedPipe;
    toClosedPipe.StdoutToClosedPipe = true;
    const struct {
        std::vector<std::string> Args;
        const TRunOptions& Options;
        std::string Err;
    } cases[] = {
        {{"list", bank}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"list", bank, "--json"}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"check", bank}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"--help"}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"list", "--help"}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"--version"}, toFullDevice, "soundbank: standard output: No space left on device.\n"},
        {{"list", bank}, toClosedPipe, "soundbank: standard output: Broken pipe.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back());
        const TRunResult result = Run(c.Args, c.Options);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err, c.Err);
    }
}

}  // namespace

TEST_F(SoundbankCli, SoundFilesGoInAtTheirRateOrTheOneAskedForAndComeOutByExtension)
{
    // Half a second of 16-bit mono at 44100 Hz, as FLAC.
    TBytes audio;
    for (int i = 0; i < 22050; ++i) {
        const auto v = static_cast<int16_t>((i * 37) % 2000 - 1000);
        audio.push_back(static_cast<uint8_t>(v));
        audio.push_back(static_cast<uint8_t>(uint16_t(v) >> 8));
    }
    const std::string wav = Wav("tone.wav", audio, 44100);
    const std::string flac = dir / "tone.flac";
    ASSERT_EQ(std::system(("sox '" + wav + "' '" + flac + "'").c_str()), 0);

    ExpectSuccess(Run({"new", bank, flac}));
    ExpectSuccess(Run({"add", "--rate", "22050", bank, flac}));
    ExpectSuccess(Run({"replace", bank, "1", wav, "--rate", "11025"}));
    const TRunResult list = Run({"list", bank});
    EXPECT_EQ(list.Out,
              kListHeader + "Sound 1.wav\t11026\t0\t11025\t0\t1\n" + "Sound 2.wav\t22050\t11026\t22050\t0\t1\n");

    // replace-all converts every file it takes.
    const std::string folder = dir / "edited";
    fs::create_directories(folder);
    fs::copy_file(flac, folder + "/Sound 2.wav");
    ExpectSuccess(Run({"replace-all", bank, folder, "--rate", "8000"}),
                  "replaced sample 2 with " + folder + "/Sound 2.wav\n");
    EXPECT_EQ(Run({"list", bank}).Out, kListHeader + "Sound 1.wav\t11026\t0\t11025\t0\t1\n" +
                                           "Sound 2.wav\t8000\t11026\t8000\t0\t1\n");

    // Out by extension: FLAC holds the same samples, .wav our 44-byte header.
    ExpectSuccess(Run({"new", bank, flac}));
    ExpectSuccess(Run({"extract", bank, "1", dir / "out.flac"}));
    ExpectSuccess(Run({"extract", bank, "1", dir / "out.wav"}));
    EXPECT_EQ(ReadBytes(dir / "out.wav"), CanonicalWav(audio, 44100));
    ASSERT_EQ(std::system(("flac --silent -d -f -o '" + dir / "back.wav' '" + dir / "out.flac'").c_str()), 0);
    ExpectSuccess(Run({"new", dir / "back.raw", dir / "back.wav"}));
    EXPECT_EQ(ReadBytes(dir / "back.raw"), audio);

    const TBankSnapshot before = SnapshotBank(bank);
    WriteBytes(dir / "noise.ogg", TBytes(3000, 'x'));
    const TRunResult refused = Run({"add", bank, dir / "noise.ogg"});
    EXPECT_EQ(refused.ExitStatus, 1);
    EXPECT_EQ(refused.Err, "soundbank: " + dir / "noise.ogg" + ": Unsupported sound file: Format not recognised.\n");
    EXPECT_EQ(SnapshotBank(bank), before);
}

// Sound files other than our own WAVs, made with sox, lame, opusenc and flac
// from tones synthesised here, taken into banks; rate conversion; samples
// written out by extension.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/LittleEndian.h"
#include "bank/WaveError.h"
#include "operations/AppendWave.h"
#include "operations/ExtractToWave.h"
#include "operations/NewBank.h"
#include "operations/OpenBank.h"
#include "operations/OperationCancelled.h"
#include "operations/ReplaceWave.h"
#include "soundfiles/SoundSource.h"
#include "soundfiles/WaveSource.h"
#include "support/PcmWav.h"
#include "support/SampleAt.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A PCM WAV file of interleaved integer samples, `bytes` wide each.
TBytes PcmWav(int channels, int bytes, int32_t rate, const std::vector<int32_t>& samples)
{
    const auto header = PcmWavHeader(
        {static_cast<uint16_t>(channels), static_cast<uint16_t>(bytes * 8), static_cast<uint32_t>(rate)},
        static_cast<uint32_t>(samples.size() * static_cast<std::size_t>(bytes)));
    TBytes wav(header.begin(), header.end());
    for (int32_t s : samples)
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<uint8_t>(uint32_t(s) >> (8 * i)));
    return wav;
}

// Two seconds of stereo: a chord on the left, another tone on the right.
TBytes ToneWav(int bytes, int32_t rate, double seconds = 2.0)
{
    const double full = bytes == 3 ? 8388607.0 : 32767.0;
    std::vector<int32_t> samples;
    const int frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        samples.push_back(static_cast<int32_t>(std::lround(full * (0.5 * std::sin(2 * kPi * 440 * t) +
                                                                   0.1 * std::sin(2 * kPi * 3000 * t)))));
        samples.push_back(static_cast<int32_t>(std::lround(full * 0.4 * std::sin(2 * kPi * 660 * t))));
    }
    return PcmWav(2, bytes, rate, samples);
}

std::vector<int16_t> Samples(const TBytes& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<int16_t>(GetLE16(&bytes[2 * k]));
    return samples;
}

// Signal to noise of `got` against `reference`, in dB.
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& got)
{
    double signal = 0, noise = 0;
    for (std::size_t k = 0; k < std::min(reference.size(), got.size()); ++k) {
        signal += double(reference[k]) * reference[k];
        noise += (double(reference[k]) - got[k]) * (double(reference[k]) - got[k]);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

// The frequency of a tone, from its first and last rising zero crossings.
double FrequencyOf(const std::vector<int16_t>& samples, int32_t rate)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        if (samples[k - 1] < 0 && samples[k] >= 0) {
            const double at = double(k - 1) + double(-samples[k - 1]) / (double(samples[k]) - samples[k - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return (crossings - 1) / ((last - first) / rate);
}

// RF64: a WAV whose sizes live in a "ds64" chunk (sox does not write it).
TBytes Rf64From(const TBytes& wav)
{
    const TBytes format(wav.begin() + 12, wav.begin() + 36);  // "fmt " chunk
    const TBytes audio(wav.begin() + 44, wav.end());
    TBytes rf64 = {'R', 'F', '6', '4', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E', 'd', 's', '6', '4', 28, 0, 0, 0};
    const uint64_t riffSize = 4 + 36 + format.size() + 8 + audio.size();
    const uint64_t sizes[3] = {riffSize, audio.size(), audio.size() / GetLE16(&wav[32])};
    for (uint64_t size : sizes)
        for (int i = 0; i < 8; ++i)
            rf64.push_back(static_cast<uint8_t>(size >> (8 * i)));
    rf64.insert(rf64.end(), 4, 0);  // no table
    rf64.insert(rf64.end(), format.begin(), format.end());
    const uint8_t dataHeader[8] = {'d', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF};
    rf64.insert(rf64.end(), dataHeader, dataHeader + 8);
    rf64.insert(rf64.end(), audio.begin(), audio.end());
    return rf64;
}

// The same file big-endian ("RIFX"), for a plain PCM WAV as PcmWav writes it.
TBytes RifxFrom(const TBytes& wav)
{
    TBytes rifx = wav;
    rifx[3] = 'X';
    const auto swap = [&](std::size_t at, std::size_t width) {
        const auto first = rifx.begin() + static_cast<std::ptrdiff_t>(at);
        std::reverse(first, first + static_cast<std::ptrdiff_t>(width));
    };
    for (const auto& [at, width] : {std::pair<std::size_t, std::size_t>{4, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 4},
                                    {28, 4}, {32, 2}, {34, 2}, {40, 4}})
        swap(at, width);
    const std::size_t bytes = GetLE16(&wav[34]) / 8u;
    for (std::size_t at = 44; at + bytes <= rifx.size(); at += bytes)
        swap(at, bytes);
    return rifx;
}

class SoundFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(dir / "tone24.wav", ToneWav(3, 44100));
        WriteBytes(dir / "tone16.wav", ToneWav(2, 44100));
        WriteBank(bank, {Pattern(6, 1)});
    }

    // Runs a shell command in the test folder.
    void Sh(const std::string& command)
    {
        const std::string line = "cd '" + dir.Path() + "' && " + command + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << command;
    }

    // What the bank takes from `name` (a file in the test folder).
    TBytes Imported(const std::string& name, int32_t* rate = nullptr, int32_t toRate = kKeepFileRate)
    {
        TSoundSource source = TSoundSource::Open(dir / name, bank, toRate);
        TFile out = TFile::Create(dir / "imported.raw");
        source.CopyTo(out);
        out.Close();
        source.Close();
        if (rate)
            *rate = source.SampleRate();
        const TBytes bytes = ReadBytes(dir / "imported.raw");
        EXPECT_EQ(int64_t(bytes.size()), source.Size());
        std::filesystem::remove(dir / "imported.raw");
        return bytes;
    }

    // What our own WAV reader makes of a WAV file in the test folder.
    TBytes OurConversion(const std::string& name)
    {
        TWaveSource source = TWaveSource::Open(dir / name);
        TFile out = TFile::Create(dir / "reference.raw");
        source.CopyTo(out);
        out.Close();
        const TBytes bytes = ReadBytes(dir / "reference.raw");
        std::filesystem::remove(dir / "reference.raw");
        return bytes;
    }

    void Extract(const TIndexRecord& record, const std::string& path)
    {
        TOpenSample sample = OpenSampleAt(bank, record);
        ExtractToWave(sample, path);
    }

    TTempDir dir;
    std::string bank = dir / "b.raw";
};

// Every kind, made from the same tones; shared by the tests below.
struct TKind {
    const char* Name;
    const char* File;
    const char* Make;       // shell command that writes File
    const char* Reference;  // a WAV our reader takes with the same audio ("" for the source itself)
};

const TKind kLossless[] = {
    {"flac_16bit", "x.flac", "sox tone16.wav x.flac", "tone16.wav"},
    {"flac_24bit", "x.flac", "sox tone24.wav x.flac", "tone24.wav"},
    {"flac_named_wav", "x.wav", "flac --silent -f -o x.wav tone24.wav", "tone24.wav"},
    {"aiff", "x.aiff", "sox tone24.wav x.aiff", "tone24.wav"},
    {"caf", "x.caf", "sox tone24.wav x.caf", "tone24.wav"},
    {"w64", "x.w64", "sox tone24.wav x.w64", "tone24.wav"},
    {"au", "x.au", "sox tone24.wav x.au", "tone24.wav"},
    {"rifx_pcm16", "x.wav", "sox tone16.wav -B x.wav", "tone16.wav"},
    {"rifx_pcm24_extensible", "x.wav", "sox tone24.wav -B x.wav", "tone24.wav"},
    {"rifx_float", "x.wav", "sox tone24.wav -e float -B x.wav && sox tone24.wav -e float ref.wav", "ref.wav"},
    {"mu_law", "x.wav", "sox tone16.wav -e u-law x.wav && sox x.wav -e signed -b 16 ref.wav", "ref.wav"},
    {"a_law", "x.wav", "sox tone16.wav -e a-law x.wav && sox x.wav -e signed -b 16 ref.wav", "ref.wav"},
};

struct TLossyKind {
    const char* Name;
    const char* File;
    const char* Make;
    const char* Source;
    double MinSnrDb;  // measured on Debian 12: 40, 26, 41, 27 and 50 dB
};

const TLossyKind kLossy[] = {
    {"ogg_vorbis", "x.ogg", "sox tone16.wav x.ogg", "tone16.wav", 30},
    {"mp3", "x.mp3", "lame --quiet tone16.wav x.mp3", "tone16.wav", 20},
    {"opus", "x.opus", "opusenc --quiet tone48.wav x.opus", "tone48.wav", 30},
    {"ima_adpcm", "x.wav", "sox tone16.wav -e ima-adpcm x.wav", "tone16.wav", 20},
    {"ms_adpcm", "x.wav", "sox tone16.wav -e ms-adpcm x.wav", "tone16.wav", 40},
};

// Where a RIFF chunk's size field stands in a WAV file (-1 when it has none).
std::ptrdiff_t ChunkSizeField(const TBytes& wav, const char* id)
{
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        if (std::memcmp(&wav[at], id, 4) == 0)
            return static_cast<std::ptrdiff_t>(at + 4);
        const uint32_t size = GetLE32(&wav[at + 4]);
        at += 8 + size + (size & 1);
    }
    return -1;
}

void SetRate(TBytes& wav, uint32_t rate)
{
    PutLE32(&wav[static_cast<std::size_t>(ChunkSizeField(wav, "fmt ")) + 8], rate);
}

// Byte surgery on a WAV file a peer tool wrote, for what the tools will not write.
const std::function<void(TBytes&)> kAsMade = [](TBytes&) {};
const std::function<void(TBytes&)> kRate0 = [](TBytes& wav) { SetRate(wav, 0); };
const std::function<void(TBytes&)> kRateAllOnes = [](TBytes& wav) { SetRate(wav, 4294967295u); };
const std::function<void(TBytes&)> kRateJustOver = [](TBytes& wav) { SetRate(wav, 2147483653u); };
const std::function<void(TBytes&)> kStrayByte = [](TBytes& wav) {
    const auto field = static_cast<std::size_t>(ChunkSizeField(wav, "data"));
    PutLE32(&wav[field], GetLE32(&wav[field]) + 1);
    wav.push_back(0x7F);
    PutLE32(&wav[4], static_cast<uint32_t>(wav.size() - 8));
};
const std::function<void(TBytes&)> kStreamingSizes = [](TBytes& wav) {
    PutLE32(&wav[static_cast<std::size_t>(ChunkSizeField(wav, "data"))], 0xFFFFFFFF);
    PutLE32(&wav[4], 0xFFFFFFFF);
};
// As libsndfile writes GSM: the sound ends 10 frames into the last block.
const std::function<void(TBytes&)> kFact15990 = [](TBytes& wav) {
    PutLE32(&wav[static_cast<std::size_t>(ChunkSizeField(wav, "fact")) + 4], 15990);
};
const std::function<void(TBytes&)> kDataSize0 = [](TBytes& wav) {
    PutLE32(&wav[static_cast<std::size_t>(ChunkSizeField(wav, "data"))], 0);
};

// 40 bytes inverted in the middle, where the frames are.
const std::function<void(TBytes&)> kFlip40 = [](TBytes& bytes) {
    for (std::size_t k = 0; k < 40; ++k)
        bytes[bytes.size() / 2 + k] ^= 0xFF;
};

// How our samples must match the peer's: byte for byte, or, where the two
// decoders round differently (libmpg123's floats against lame's own 16-bit
// decoder), starting at the same sample, as long to within one MPEG frame
// and with the same sound.
enum class TMatch { Exact, Aligned };

// A file made by a peer tool (then altered where the case needs what no tool
// writes), and what that peer's own decoder makes of it as 16-bit mono.
struct TPeerCase {
    const char* Name;
    const char* Make;                       // writes x.wav, x.flac, ... in the test folder
    std::function<void(TBytes&)> Alter;
    const char* File;
    const char* PeerDecode;                 // writes peer.raw; "" when the file is refused
    const char* Refusal;                    // what the refusal says; "" when the file is read
    TMatch Match = TMatch::Exact;
};

// The lag in samples (within ±2000) at which `got` best matches `reference`:
// positive when `got` starts later.
int BestLag(const std::vector<int16_t>& reference, const std::vector<int16_t>& got)
{
    int best = 0;
    double bestNoise = -1;
    for (int lag = -2000; lag <= 2000; ++lag) {
        double noise = 0;
        for (std::size_t k = 2000; k + 2000 < reference.size(); k += 3) {
            const auto at = static_cast<std::ptrdiff_t>(k) + lag;
            const double d = at >= 0 && at < std::ssize(got) ? double(got[static_cast<std::size_t>(at)]) - reference[k]
                                                             : double(reference[k]);
            noise += d * d;
        }
        if (bestNoise < 0 || noise < bestNoise) {
            bestNoise = noise;
            best = lag;
        }
    }
    return best;
}

const TPeerCase kPeerCases[] = {
    {"wav_rate_0", "sox tone16.wav -c 1 x.wav", kRate0, "x.wav", "",
     "The WAV file's sample rate of 0 Hz is outside the 1 to 2147483647 Hz a sample can have"},
    {"wav_rate_all_ones", "sox tone16.wav -c 1 x.wav", kRateAllOnes, "x.wav", "",
     "The WAV file's sample rate of 4294967295 Hz is outside the 1 to 2147483647 Hz a sample can have"},
    {"wav_rate_just_over", "sox tone24.wav x.wav", kRateJustOver, "x.wav", "",
     "The WAV file's sample rate of 2147483653 Hz is outside the 1 to 2147483647 Hz a sample can have"},
    {"gsm_wav_rate_all_ones", "sox tone16.wav -c 1 -r 8000 -e gsm-full-rate x.wav", kRateAllOnes, "x.wav", "",
     "The WAV file's sample rate of 4294967295 Hz is outside the 1 to 2147483647 Hz a sample can have"},
    {"wav_odd_data_length", "sox tone16.wav -c 1 x.wav", kStrayByte, "x.wav", "sox x.wav -t s16 peer.raw", ""},
    {"wav_streaming_sizes", "sox tone16.wav -c 1 x.wav", kStreamingSizes, "x.wav", "sox x.wav -t s16 peer.raw", ""},
    {"wav_data_size_0", "sox tone16.wav -c 1 x.wav", kDataSize0, "x.wav", "sox x.wav -t s16 peer.raw", ""},
    {"gsm_wav_by_sox", "sox tone16.wav -c 1 -r 8000 -e gsm-full-rate x.wav", kAsMade, "x.wav",
     "sox x.wav -t s16 peer.raw", ""},
    {"gsm_wav_sound_ends_inside_a_block", "sox tone16.wav -c 1 -r 8000 -e gsm-full-rate x.wav", kFact15990,
     "x.wav", "sox x.wav -t s16 peer.raw trim 0 15990s", ""},
    {"empty_flac_by_sox", "sox tone16.wav -c 1 x.flac trim 0 0", kAsMade, "x.flac",
     "flac --silent -d -f --force-raw-format --endian=little --sign=signed -o peer.raw x.flac", ""},
    {"empty_ogg_vorbis_by_sox", "sox tone16.wav -c 1 x.ogg trim 0 0", kAsMade, "x.ogg", "sox x.ogg -t s16 peer.raw",
     ""},
    {"empty_opus_by_opusenc", "sox tone16.wav -c 1 -r 48000 e.wav trim 0 0 && opusenc --quiet e.wav x.opus",
     kAsMade, "x.opus", "opusdec --quiet --rate 48000 x.opus peer.wav && sox peer.wav -t s16 peer.raw", ""},
    // libsndfile 1.2 (Debian 12) reads FLAC of 8 to 24 bits only.
    {"flac_32bit", "sox tone16.wav -c 1 -b 32 t32.wav && flac --silent -f -o x.flac t32.wav", kAsMade, "x.flac", "",
     "Unsupported sound file: File contains data in an unimplemented format"},
    // MP3 without a LAME tag: lame -t, and lame's own output below 32 kHz.
    {"mp3_without_tag", "lame --quiet -t tone16.wav x.mp3", kAsMade, "x.mp3",
     "lame --quiet --decode x.mp3 peer.wav && sox peer.wav -t s16 peer.raw remix -", "", TMatch::Aligned},
    {"mp3_22050_hz", "sox tone16.wav -r 22050 t22.wav && lame --quiet t22.wav x.mp3", kAsMade, "x.mp3",
     "lame --quiet --decode x.mp3 peer.wav && sox peer.wav -t s16 peer.raw remix -", "", TMatch::Aligned},
    {"mp3_8000_hz_mono", "sox tone16.wav -c 1 -r 8000 t8.wav && lame --quiet t8.wav x.mp3", kAsMade, "x.mp3",
     "lame --quiet --decode x.mp3 peer.wav && sox peer.wav -t s16 peer.raw", "", TMatch::Aligned},
    {"mp3_with_tag", "lame --quiet tone16.wav x.mp3", kAsMade, "x.mp3",
     "lame --quiet --decode x.mp3 peer.wav && sox peer.wav -t s16 peer.raw remix -", "", TMatch::Aligned},
    {"mp3_damaged", "lame --quiet tone16.wav x.mp3", kFlip40, "x.mp3", "",
     "Damaged sound file: the MP3 audio does not match the checksum in its LAME tag"},
    {"empty_wav_by_sox", "sox tone16.wav -c 1 x.wav trim 0 0", kAsMade, "x.wav", "sox x.wav -t s16 peer.raw", ""},
};

}  // namespace

TEST_F(SoundFileImportTest, PeerFilesComeInAsThePeersOwnDecodersReadThem)
{
    for (const TPeerCase& c : kPeerCases) {
        SCOPED_TRACE(c.Name);
        Sh(c.Make);
        TBytes made = ReadBytes(dir / c.File);
        c.Alter(made);
        WriteBytes(dir / c.File, made);
        if (*c.PeerDecode == '\0') {
            try {
                Imported(c.File);
                ADD_FAILURE() << "read";
            } catch (const TWaveError& e) {
                EXPECT_EQ(std::string(e.what()), c.Refusal);
                EXPECT_EQ(e.Path(), dir / c.File);
            }
            continue;
        }
        Sh(c.PeerDecode);
        const TBytes peer = ReadBytes(dir / "peer.raw");
        std::filesystem::remove(dir / "peer.raw");
        const TBytes ours = Imported(c.File);
        if (c.Match == TMatch::Exact) {
            EXPECT_EQ(ours, peer);
            continue;
        }
        const std::vector<int16_t> reference = Samples(peer), got = Samples(ours);
        EXPECT_EQ(BestLag(reference, got), 0);
        EXPECT_NEAR(double(got.size()), double(reference.size()), 1152);
        const double snr = SnrDb(reference, got);
        EXPECT_GE(snr, 40);
        RecordProperty(std::string(c.Name) + "_snr_against_peer", std::to_string(snr));
    }
}

TEST_F(SoundFileImportTest, LosslessFilesGiveExactlyWhatTheSameWavGives)
{
    for (const TKind& kind : kLossless) {
        SCOPED_TRACE(kind.Name);
        Sh(kind.Make);
        int32_t rate = 0;
        EXPECT_EQ(Imported(kind.File, &rate), OurConversion(kind.Reference));
        EXPECT_EQ(rate, 44100);
    }
    SCOPED_TRACE("rf64");
    WriteBytes(dir / "x.rf64", Rf64From(ReadBytes(dir / "tone24.wav")));
    EXPECT_EQ(Imported("x.rf64"), OurConversion("tone24.wav"));
    SCOPED_TRACE("rifx_pcm24_plain");
    WriteBytes(dir / "x24.wav", RifxFrom(ReadBytes(dir / "tone24.wav")));
    EXPECT_EQ(Imported("x24.wav"), OurConversion("tone24.wav"));
}

TEST_F(SoundFileImportTest, LossyFilesComeCloseToTheirSource)
{
    WriteBytes(dir / "tone48.wav", ToneWav(2, 48000));
    for (const TLossyKind& kind : kLossy) {
        SCOPED_TRACE(kind.Name);
        Sh(kind.Make);
        const std::vector<int16_t> source = Samples(OurConversion(kind.Source));
        const std::vector<int16_t> got = Samples(Imported(kind.File));
        // ADPCM ends on a whole block, so it may run a little longer.
        EXPECT_GE(got.size(), source.size());
        EXPECT_LE(got.size(), source.size() + 2048);
        const double snr = SnrDb(source, got);
        EXPECT_GE(snr, kind.MinSnrDb);
        RecordProperty(kind.Name, std::to_string(snr));
    }
}

TEST_F(SoundFileImportTest, CutShortOrDamagedFilesAreRefusedWithNothingTouched)
{
    WriteBytes(dir / "tone48.wav", ToneWav(2, 48000));
    struct TMade {
        std::string Name, Make, File;
    };
    std::vector<TMade> made;
    for (const TKind& kind : kLossless)
        made.push_back({kind.Name, kind.Make, kind.File});
    for (const TLossyKind& kind : kLossy)
        made.push_back({kind.Name, kind.Make, kind.File});
    WriteBytes(dir / "x.rf64", Rf64From(ReadBytes(dir / "tone24.wav")));
    made.push_back({"rf64", "true", "x.rf64"});
    const TBankSnapshot before = SnapshotBank(bank);
    for (const auto& [name, make, file] : made) {
        Sh(make);
        const TBytes whole = ReadBytes(dir / file);
        struct TDamage {
            const char* What;
            TBytes Bytes;
        };
        TBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 6 / 10));
        TBytes noHeader = whole;
        std::memset(noHeader.data(), 'x', 16);
        const TDamage damages[] = {{"cut_short", cut}, {"header_overwritten", noHeader}};
        for (const TDamage& damage : damages) {
            SCOPED_TRACE(name + " " + damage.What);
            WriteBytes(dir / "damaged", damage.Bytes);
            const std::vector<std::string> namesBefore = dir.Names();
            EXPECT_THROW(AppendWave({.Bank = bank, .Sounds = {dir / "damaged"}}), TBankError);
            EXPECT_EQ(SnapshotBank(bank), before);
            EXPECT_EQ(dir.Names(), namesBefore);
        }
    }
}

TEST_F(SoundFileImportTest, DamageInsideACheckedStreamIsRefused)
{
    WriteBytes(dir / "tone48.wav", ToneWav(2, 48000));
    const TBankSnapshot before = SnapshotBank(bank);
    for (const char* make : {"sox tone24.wav x.flac", "sox tone16.wav x.ogg"}) {
        SCOPED_TRACE(make);
        Sh(make);
        const std::string file = std::string(make).substr(std::string(make).rfind(' ') + 1);
        TBytes bytes = ReadBytes(dir / file);
        std::memset(&bytes[bytes.size() / 2], 'x', 64);
        WriteBytes(dir / "damaged", bytes);
        EXPECT_THROW(AppendWave({.Bank = bank, .Sounds = {dir / "damaged"}}), TBankError);
        EXPECT_EQ(SnapshotBank(bank), before);
    }
}

TEST_F(SoundFileImportTest, UnreadableFilesNameTheFileAndTheReason)
{
    WriteBytes(dir / "notes.txt", TBytes(200, 'x'));
    try {
        AppendWave({.Bank = bank, .Sounds = {dir / "notes.txt"}});
        FAIL();
    } catch (const TWaveError& e) {
        EXPECT_EQ(std::string(e.what()), "Unsupported sound file: Format not recognised");
        EXPECT_EQ(e.Path(), dir / "notes.txt");
    }
    // Our reader's own faults in a RIFF/WAVE file stay its own.
    const TBytes tone = ReadBytes(dir / "tone16.wav");
    WriteBytes(dir / "cut.wav", TBytes(tone.begin(), tone.begin() + 100));
    try {
        AppendWave({.Bank = bank, .Sounds = {dir / "cut.wav"}});
        FAIL();
    } catch (const TIoError& e) {
        EXPECT_EQ(e.Code(), IoCode::ReadBeyondEnd);
    }
}

TEST_F(SoundFileImportTest, ResamplingKeepsTheToneAndTheLength)
{
    // One second of 1 kHz, mono, at 44100 Hz, as WAV and as FLAC.
    std::vector<int32_t> tone;
    for (int i = 0; i < 44100; ++i)
        tone.push_back(static_cast<int32_t>(std::lround(20000 * std::sin(2 * kPi * 1000 * i / 44100.0))));
    WriteBytes(dir / "k.wav", PcmWav(1, 2, 44100, tone));
    Sh("sox k.wav k.flac");
    struct TCase {
        const char* File;
        int32_t Rate;
    };
    for (const TCase c :
         {TCase{"k.wav", 22050}, TCase{"k.flac", 22050}, TCase{"k.wav", 48000}, TCase{"k.flac", 8000}}) {
        SCOPED_TRACE(std::string(c.File) + " to " + std::to_string(c.Rate));
        int32_t rate = 0;
        const std::vector<int16_t> got = Samples(Imported(c.File, &rate, c.Rate));
        EXPECT_EQ(rate, c.Rate);
        EXPECT_NEAR(double(got.size()), double(c.Rate), 1.0);
        EXPECT_NEAR(FrequencyOf(got, c.Rate), 1000.0, 5.0);
    }
    // The file's own rate asked for: taken as it is.
    int32_t rate = 0;
    EXPECT_EQ(Imported("k.wav", &rate, 44100), OurConversion("k.wav"));
    EXPECT_EQ(rate, 44100);

    // Through the operations: the record carries the new rate and size.
    const TIndexRecord added = AppendWave({.Bank = bank, .Sounds = {dir / "k.flac"}, .Rate = 22050}).back();
    EXPECT_EQ(added.SampleRate, 22050);
    EXPECT_NEAR(added.Size, 44100, 2);
    const std::vector<TIndexRecord> shown = LoadBankRecords(bank);
    const std::vector<TIndexRecord> replaced = ReplaceSamples(
        {.Bank = bank, .Rows = {0}, .Sounds = {dir / "k.wav"}, .Expected = &shown, .Rate = 8000});
    EXPECT_EQ(replaced[0].SampleRate, 8000);
    EXPECT_NEAR(replaced[0].Size, 16000, 2);
    EXPECT_EQ(replaced[1].Offset, replaced[0].Size);
}

// Decoding and converting a long file count in the command's one progress from
// its start, and a Cancel while they run leaves the bank as it was.
TEST_F(SoundFileImportTest, DecodingCountsInTheProgressFromTheStartAndACancelThereLeavesTheBankAlone)
{
    std::vector<int32_t> tone;
    for (int i = 0; i < 44100 * 40; ++i)  // long enough for several blocks of decoding
        tone.push_back(static_cast<int32_t>(std::lround(20000 * std::sin(2 * kPi * 440 * i / 44100.0))));
    WriteBytes(dir / "long.wav", PcmWav(1, 2, 44100, tone));
    Sh("sox long.wav long.flac");
    const struct {
        const char* What;
        std::function<void(const TOperationProgress&)> Run;
    } cases[] = {
        {"add a FLAC file",
         [&](const TOperationProgress& p) {
             AppendWave({.Bank = bank, .Sounds = {dir / "long.flac"}, .Progress = p});
         }},
        {"add a WAV file at another rate",
         [&](const TOperationProgress& p) {
             AppendWave({.Bank = bank, .Sounds = {dir / "long.wav"}, .Progress = p, .Rate = 22050});
         }},
        {"replace from a FLAC and a WAV file",
         [&](const TOperationProgress& p) {
             ReplaceSamples(
                 {.Bank = bank, .Rows = {0, 1}, .Sounds = {dir / "long.flac", dir / "tone16.wav"}, .Progress = p});
         }},
        {"new bank from a FLAC file",
         [&](const TOperationProgress& p) { NewBank({.Bank = bank, .Sounds = {dir / "long.flac"}, .Progress = p}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WriteBank(bank, {Pattern(6, 1), Pattern(4, 2)});
        std::vector<std::pair<int64_t, int64_t>> reports;
        c.Run([&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
        ASSERT_GT(reports.size(), 4u);
        EXPECT_EQ(reports.front().first, 0);  // at once, before any decoding
        const int64_t total = reports.front().second;
        int halfway = 0;  // reports while the file was being decoded or converted
        for (std::size_t k = 0; k < reports.size(); ++k) {
            EXPECT_EQ(reports[k].second, total);
            if (k > 0) {
                EXPECT_GE(reports[k].first, reports[k - 1].first);
            }
            halfway += reports[k].first > 0 && reports[k].first < total / 2 ? 1 : 0;
        }
        EXPECT_GE(halfway, 2);
        EXPECT_EQ(reports.back().first, total);

        // Cancelled part-way through the decoding: nothing changed, nothing left behind.
        WriteBank(bank, {Pattern(6, 1), Pattern(4, 2)});
        const TBankSnapshot before = SnapshotBank(bank);
        const auto namesBefore = dir.Names();
        EXPECT_THROW(c.Run([&](int64_t done, int64_t of) {
            if (done > 0 && done < of / 2)
                throw TOperationCancelled();
        }),
                     TOperationCancelled);
        EXPECT_EQ(SnapshotBank(bank), before);
        EXPECT_EQ(dir.Names(), namesBefore);
    }
}

TEST_F(SoundFileImportTest, ReplaceInTheWindowAsksBeforeConvertingARate)
{
    // The bank's one sample plays at 22050 Hz.
    Sh("sox tone16.wav -c 1 k44.flac && sox tone16.wav -c 1 -r 22050 k22.flac");
    struct TCase {
        const char* File;
        bool Convert;
        bool Asked;
        int32_t Rate;
    };
    const TCase cases[] = {
        {"k44.flac", false, true, 44100},
        {"k44.flac", true, true, 22050},
        {"k22.flac", true, false, 22050},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + (c.Convert ? " converted" : " kept"));
        WriteBank(bank, {Pattern(6, 1)});
        TEditorRig rig;
        rig.Dialogs.Answers = {bank};
        rig.Editor.Load();
        rig.Table.Select(0);
        rig.Dialogs.ConvertRate = c.Convert;
        rig.Dialogs.Answers = {dir / c.File};
        rig.Editor.Replace();
        EXPECT_EQ(rig.Dialogs.Log.back().Question, TFileQuestion::SoundToReplace);
        EXPECT_EQ(rig.Dialogs.RateQuestions.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(rig.Dialogs.RateQuestions[0], std::make_pair(44100, 22050));
        }
        EXPECT_EQ(rig.Table.RecordAt(0).SampleRate, c.Rate);
        EXPECT_NEAR(rig.Table.RecordAt(0).Size, 2 * 2 * c.Rate, 2);
    }
}

TEST_F(SoundFileImportTest, ExtractWritesTheKindOfFileItsNameAsksFor)
{
    std::vector<int32_t> tone;
    for (int i = 0; i < 22050; ++i)
        tone.push_back(static_cast<int32_t>(std::lround(15000 * std::sin(2 * kPi * 500 * i / 22050.0))));
    const TBytes wav = PcmWav(1, 2, 22050, tone);
    const TBytes audio(wav.begin() + 44, wav.end());
    const TIndexRecord r = WriteBank(bank, {Pattern(4, 7), audio}, 22050)[1];

    // Lossless: read back by the flac tool and by ourselves, exactly.
    for (const char* name : {"out.flac", "OUT.FLAC"}) {
        SCOPED_TRACE(name);
        Extract(r, dir / name);
        EXPECT_EQ(ReadBytes(dir / name).size() > 4 && std::memcmp(ReadBytes(dir / name).data(), "fLaC", 4) == 0, true);
        Sh(std::string("flac --silent -d -f -o back.wav ") + name);
        EXPECT_EQ(OurConversion("back.wav"), audio);
    }
    for (const char* name : {"out.aiff", "out.caf", "out.w64", "out.rf64", "out.au"}) {
        SCOPED_TRACE(name);
        Extract(r, dir / name);
        int32_t rate = 0;
        EXPECT_EQ(Imported(name, &rate), audio);
        EXPECT_EQ(rate, 22050);
    }
    // Lossy: close to the sample.
    for (const char* name : {"out.ogg", "out.mp3"}) {
        SCOPED_TRACE(name);
        Extract(r, dir / name);
        EXPECT_GE(SnrDb(Samples(audio), Samples(Imported(name))), 20);
    }
    // Any other name stays our 44-byte header and the sample's bytes.
    for (const char* name : {"out.wav", "OUT.WAV", "out.bin", "out"}) {
        SCOPED_TRACE(name);
        Extract(r, dir / name);
        EXPECT_EQ(ReadBytes(dir / name), CanonicalWav(audio, 22050));
    }
    // A kind that cannot take the rate says so, and leaves no file.
    const TIndexRecord tooFast = WriteBank(dir / "fast.raw", {audio}, 700000)[0];
    try {
        TOpenSample sample = OpenSampleAt(dir / "fast.raw", tooFast);
        ExtractToWave(sample, dir / "fast.flac");
        FAIL();
    } catch (const TBankError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write the sound file: ", 0), 0u) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "fast.flac"));
}

// The reference is opusenc at its defaults on the same sound: each file
// decoded by opusdec at the sample's rate, measured against the sample, as a
// whole and over its last 240 samples (where an encoder that does not flush
// its end loses them).
TEST_F(SoundFileImportTest, OpusIsAsGoodAsTheReferenceEncoderToTheLastSample)
{
    for (const int32_t rate : {8000, 12000, 16000, 22050, 24000, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::string r = std::to_string(rate);
        Sh("sox -n -r " + r + " -b 16 -c 1 t.wav synth 1.3 sine 300 sine 1234 vol 0.4 remix - && "
           "opusenc --quiet t.wav ref.opus && opusdec --quiet --rate " + r + " ref.opus ref.wav");
        const TBytes wav = ReadBytes(dir / "t.wav");
        ASSERT_EQ(GetLE32(&wav[40]), wav.size() - 44);  // sox's canonical header
        const TBytes audio(wav.begin() + 44, wav.end());
        const TIndexRecord record = WriteBank(bank, {audio}, rate)[0];
        Extract(record, dir / "out.opus");
        Sh("opusdec --quiet --rate " + r + " out.opus out.wav");
        const std::vector<int16_t> source = Samples(audio);
        const std::vector<int16_t> ours = Samples(OurConversion("out.wav"));
        const std::vector<int16_t> theirs = Samples(OurConversion("ref.wav"));
        EXPECT_EQ(ours.size(), source.size());
        const auto tail = [](const std::vector<int16_t>& samples) {
            return std::vector<int16_t>(samples.end() - std::min<std::ptrdiff_t>(240, std::ssize(samples)),
                                        samples.end());
        };
        const double whole = SnrDb(source, ours), reference = SnrDb(source, theirs);
        const double end = SnrDb(tail(source), tail(ours)), referenceEnd = SnrDb(tail(source), tail(theirs));
        EXPECT_GE(whole, reference - 3);
        EXPECT_GE(end, referenceEnd - 3);
        RecordProperty("opus_" + r + "_snr", std::to_string(whole) + " (opusenc " + std::to_string(reference) +
                                                 "), end " + std::to_string(end) + " (opusenc " +
                                                 std::to_string(referenceEnd) + ")");
    }
}

TEST_F(SoundFileImportTest, AnOddSizedSampleIsExtractedWithItsPadByte)
{
    const TBytes audio = Pattern(2001, 3);
    const TIndexRecord r = WriteBank(bank, {audio}, 8000)[0];
    Extract(r, dir / "odd.wav");
    const TBytes wav = ReadBytes(dir / "odd.wav");
    ASSERT_EQ(wav.size(), 44u + 2001 + 1);
    EXPECT_EQ(GetLE32(&wav[4]), wav.size() - 8);   // the RIFF size counts the pad
    EXPECT_EQ(GetLE32(&wav[40]), 2001u);           // the data size does not
    EXPECT_EQ(wav.back(), 0);
    EXPECT_EQ(TBytes(wav.begin() + 44, wav.end() - 1), audio);
    // sox reads the whole frames and finds the file's end where the RIFF size says.
    Sh("sox odd.wav -t s16 peer.raw 2>&1 | (! grep .)");
    EXPECT_EQ(ReadBytes(dir / "peer.raw"), TBytes(audio.begin(), audio.end() - 1));
}

TEST_F(SoundFileImportTest, AnEmptySampleIsExtractedAsAnEmptyFileOrRefused)
{
    const TIndexRecord r = WriteBank(bank, {Pattern(4, 1), {}}, 22050)[1];
    struct TCase {
        const char* File;
        const char* PeerCheck;  // passes on a file its readers take as empty; "" when refused
    };
    const TCase cases[] = {
        {"e.flac", "flac --silent -t e.flac && test \"$(soxi -s e.flac)\" = 0"},
        {"e.wav", "test \"$(soxi -s e.wav)\" = 0"},
        {"e.caf", "test \"$(soxi -s e.caf)\" = 0"},
        {"e.w64", "test \"$(soxi -s e.w64)\" = 0"},
        {"e.au", "test \"$(soxi -s e.au)\" = 0"},
        {"e.ogg", "test \"$(soxi -s e.ogg)\" = 0"},
        {"e.aiff", "true"},  // sox reads no empty AIFF, its own included
        {"e.mp3", ""},
        {"e.opus", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        if (*c.PeerCheck == '\0') {
            try {
                Extract(r, dir / c.File);
                ADD_FAILURE() << "written";
            } catch (const TWaveError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("Cannot write the sound file: the sample is empty, and ", 0), 0u)
                    << e.what();
                EXPECT_TRUE(std::string(e.what()).ends_with(" (write .wav or .flac instead)")) << e.what();
            }
            EXPECT_FALSE(std::filesystem::exists(dir / c.File));
            continue;
        }
        Extract(r, dir / c.File);
        Sh(c.PeerCheck);
        // And what we write we read back as the empty sample it was.
        int32_t rate = 0;
        EXPECT_EQ(Imported(c.File, &rate), TBytes{});
        EXPECT_EQ(rate, 22050);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/LittleEndian.h"
#include "bank/WaveError.h"
#include "soundfiles/WaveSource.h"
#include "support/FaultInjection.h"

namespace {

// ---- A small WAV writer for fixtures ---------------------------------------

struct TChunk {
    std::string Id;
    TBytes Body;
    int64_t DeclaredSize = -1;  // the size field when it should lie about the body
};

// "RIFF" size "WAVE" and the chunks, each odd-sized body followed by a pad byte.
TBytes RiffWave(const std::vector<TChunk>& chunks, const char* formType = "WAVE")
{
    TBytes bytes(12);
    std::memcpy(&bytes[0], "RIFF", 4);
    std::memcpy(&bytes[8], formType, 4);
    for (const TChunk& chunk : chunks) {
        bytes.insert(bytes.end(), chunk.Id.begin(), chunk.Id.end());
        const int64_t size = chunk.DeclaredSize >= 0 ? chunk.DeclaredSize : int64_t(chunk.Body.size());
        uint8_t field[4];
        PutLE32(field, static_cast<uint32_t>(size));
        bytes.insert(bytes.end(), field, field + 4);
        bytes.insert(bytes.end(), chunk.Body.begin(), chunk.Body.end());
        if (chunk.DeclaredSize < 0 && chunk.Body.size() % 2 == 1)
            bytes.push_back(0);
    }
    PutLE32(&bytes[4], static_cast<uint32_t>(bytes.size() - 8));
    return bytes;
}

struct TFmt {
    uint16_t Tag = 1;
    uint16_t Channels = 1;
    uint16_t Bits = 16;
    uint32_t Rate = 22050;
    int BlockAlign = -1;     // channels × bytes per sample when negative
    std::size_t Size = 16;   // 16, or 18 / 40 with the extension fields
    uint16_t SubFormat = 0;  // the GUID's leading tag, for extensible chunks
};

TBytes FormatBody(const TFmt& f)
{
    TBytes b(f.Size, 0);
    const uint16_t align = f.BlockAlign >= 0 ? uint16_t(f.BlockAlign) : uint16_t(f.Channels * (f.Bits / 8));
    PutLE16(&b[0], f.Tag);
    PutLE16(&b[2], f.Channels);
    PutLE32(&b[4], f.Rate);
    PutLE32(&b[8], f.Rate * align);
    PutLE16(&b[12], align);
    PutLE16(&b[14], f.Bits);
    if (f.Size >= 18)
        PutLE16(&b[16], static_cast<uint16_t>(f.Size - 18));
    if (f.Size >= 40) {
        PutLE16(&b[18], f.Bits);  // valid bits
        PutLE16(&b[24], f.SubFormat);
        const uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        std::memcpy(&b[26], guidTail, sizeof guidTail);
    }
    return b;
}

TFmt Extensible(uint16_t subFormat, uint16_t channels, uint16_t bits)
{
    return {.Tag = 0xFFFE, .Channels = channels, .Bits = bits, .Size = 40, .SubFormat = subFormat};
}

TBytes Wav(const TFmt& fmt, const TBytes& audio)
{
    return RiffWave({{"fmt ", FormatBody(fmt)}, {"data", audio}});
}

// The literal's bytes, embedded zeros included, without the terminating one.
template <std::size_t N>
TBytes Bytes(const char (&text)[N])
{
    return TBytes(text, text + N - 1);
}

TBytes Concat(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Little-endian samples of other widths.
TBytes Pcm24(const std::vector<int32_t>& samples)
{
    TBytes b;
    for (int32_t s : samples)
        for (int i = 0; i < 3; ++i)
            b.push_back(static_cast<uint8_t>(uint32_t(s) >> (8 * i)));
    return b;
}

TBytes Pcm32(const std::vector<int32_t>& samples)
{
    TBytes b(samples.size() * 4);
    for (std::size_t k = 0; k < samples.size(); ++k)
        PutLE32(&b[4 * k], uint32_t(samples[k]));
    return b;
}

// Little-endian integers of any width up to 8 bytes.
TBytes PcmOfWidth(int bytes, const std::vector<int64_t>& samples)
{
    TBytes b;
    for (int64_t s : samples)
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<uint8_t>(uint64_t(s) >> (8 * i)));
    return b;
}

TBytes Float32(const std::vector<float>& samples)
{
    TBytes b(samples.size() * 4);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        uint32_t bits;
        std::memcpy(&bits, &samples[k], 4);
        PutLE32(&b[4 * k], bits);
    }
    return b;
}

TBytes Float64(const std::vector<double>& samples)
{
    TBytes b(samples.size() * 8);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        uint64_t bits;
        std::memcpy(&bits, &samples[k], 8);
        PutLE32(&b[8 * k], uint32_t(bits));
        PutLE32(&b[8 * k + 4], uint32_t(bits >> 32));
    }
    return b;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// What a failure says, or the I/O code it carries.
std::string FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TIoError& e) {
        return "I/O " + std::to_string(static_cast<int>(e.Code()));
    } catch (const TBankError& e) {
        return e.what();
    }
    return "no failure";
}

class WaveSourceTest : public ::testing::Test {
protected:
    void TearDown() override { FaultInjection::Reset(); }

    // Opens the bytes as a WAV file and returns what CopyTo writes.
    TBytes Converted(const TBytes& wav, TWaveSource* opened = nullptr)
    {
        WriteBytes(dir / "in.wav", wav);
        TWaveSource source = TWaveSource::Open(dir / "in.wav");
        TFile out = TFile::Create(dir / "out.raw");
        source.CopyTo(out);
        out.Close();
        source.Close();
        const TBytes written = ReadBytes(dir / "out.raw");
        EXPECT_EQ(int64_t(written.size()), source.Size());
        if (opened)
            *opened = std::move(source);
        return written;
    }

    TTempDir dir;
};

}  // namespace

TEST_F(WaveSourceTest, ConvertsEveryFormatTo16BitMono)
{
    struct Case {
        const char* name;
        TBytes wav;
        TBytes expected;
        bool passThrough;
    };
    const TBytes oddPcm16 = Concat({Pcm16({1000, -2}), {0x7F}});
    const Case cases[] = {
        {"pcm8_mono", Wav({.Bits = 8}, {0, 1, 127, 128, 129, 255}), Pcm16({-32768, -32512, -256, 0, 256, 32512}),
         false},
        {"pcm16_mono", Wav({}, Pcm16({0, 1, -1, 32767, -32768})), Pcm16({0, 1, -1, 32767, -32768}), true},
        // A stray byte after the last whole frame is no sound, and is left out.
        {"pcm16_mono_odd_size", Wav({}, oddPcm16), Pcm16({1000, -2}), true},
        {"pcm24_mono", Wav({.Bits = 24}, Pcm24({0x7FFFFF, -0x800000, -1, 0x100, 0xFF, -256, -257, 0x123456})),
         Pcm16({32767, -32768, -1, 1, 0, -1, -2, 0x1234}), false},
        {"pcm32_mono",
         Wav({.Bits = 32}, Pcm32({2147483647, -2147483647 - 1, -1, 0x10000, 0xFFFF, -65536, -65537, 0x12345678})),
         Pcm16({32767, -32768, -1, 1, 0, -1, -2, 0x1234}), false},
        {"float32_mono",
         Wav({.Tag = 3, .Bits = 32}, Float32({0, -0.0f, 1, -1, 2, -3, kNaN, 0.5f, -0.5f, 0.25f, 1e-5f, kInf, -kInf})),
         Pcm16({0, 0, 32767, -32767, 32767, -32767, 0, 16384, -16384, 8192, 0, 32767, -32767}), false},
        // x.5 products round to the even neighbour: 2.5 -> 2, 3.5 -> 4.
        {"float64_mono",
         Wav({.Tag = 3, .Bits = 64},
             Float64({2.5 / 32767, 3.5 / 32767, -2.5 / 32767, 0.5, 1.0000001, -1e300, 0.999999, std::nan("")})),
         Pcm16({2, 4, -2, 16384, 32767, -32767, 32767, 0}), false},
        // Sums divide toward zero: (-1 + 0) / 2 is 0, (-3 - 2) / 2 is -2.
        {"pcm16_stereo",
         Wav({.Channels = 2}, Pcm16({-1, 0, 1, 2, -3, -2, 32767, 32767, -32768, -32768, -32768, 32767})),
         Pcm16({0, 1, -2, 32767, -32768, 0}), false},
        {"pcm16_three_channels",
         Wav({.Channels = 3}, Pcm16({1, 1, 0, -1, -1, 0, 3, 3, 3, -32768, -32768, -32768, -4, 0, 0, 32767, 32767, -1})),
         Pcm16({0, 0, 3, -32768, -1, 21844}), false},
        {"pcm8_stereo", Wav({.Channels = 2, .Bits = 8}, {0, 255, 128, 129}), Pcm16({-128, 128}), false},
        {"pcm24_stereo", Wav({.Channels = 2, .Bits = 24}, Pcm24({0x7FFFFF, 0x7FFFFF, -1, 0, -257, -1})),
         Pcm16({32767, 0, -1}), false},
        {"float32_stereo", Wav({.Tag = 3, .Channels = 2, .Bits = 32}, Float32({1, -0.5f, kNaN, -1})),
         Pcm16({8191, -16383}), false},
        {"pcm16_stereo_partial_last_frame", Wav({.Channels = 2}, Pcm16({2, 4, 6})), Pcm16({3}), false},
        {"extensible_pcm24_stereo", Wav(Extensible(1, 2, 24), Pcm24({0x7FFFFF, 0x7FFFFF, -1, 0, -257, -1})),
         Pcm16({32767, 0, -1}), false},
        {"extensible_float32_mono", Wav(Extensible(3, 1, 32), Float32({0.5f, -2})), Pcm16({16384, -32767}), false},
        {"extensible_pcm16_mono_odd_size", Wav(Extensible(1, 1, 16), {1, 2, 3}), {1, 2}, true},
        // Bits short of whole bytes stand left-justified in their container,
        // which converts as usual: its top 16 bits (8-bit ones unsigned).
        {"pcm12_in_2_bytes", Wav({.Bits = 12, .BlockAlign = 2}, Pcm16({0x7FF0, -16, 0x1230, -32768})),
         Pcm16({0x7FF0, -16, 0x1230, -32768}), true},
        {"pcm20_in_3_bytes", Wav({.Bits = 20, .BlockAlign = 3}, Pcm24({0x7FFFF0, -16, 0x123450, -0x800000})),
         Pcm16({32767, -1, 0x1234, -32768}), false},
        {"pcm5_in_1_byte", Wav({.Bits = 5, .BlockAlign = 1}, {0, 128, 248}), Pcm16({-32768, 0, 30720}), false},
        {"pcm20_in_3_bytes_stereo",
         Wav({.Channels = 2, .Bits = 20, .BlockAlign = 6}, Pcm24({-16, 0, 0x7FFFF0, 0x7FFFF0})), Pcm16({0, 32767}),
         false},
        {"pcm40_stereo",
         Wav({.Channels = 2, .Bits = 40, .BlockAlign = 10},
             PcmOfWidth(5, {0x7FFFFFFFFF, 0x7FFFFFFFFF, -1, 0, 0x1234567890, 0x1234567890})),
         Pcm16({32767, 0, 0x1234}), false},
        {"pcm48_mono", Wav({.Bits = 48, .BlockAlign = 6}, PcmOfWidth(6, {-0x800000000000, 0x123456789ABC})),
         Pcm16({-32768, 0x1234}), false},
        {"pcm56_mono", Wav({.Bits = 56, .BlockAlign = 7}, PcmOfWidth(7, {-1, 0x12345678000000})), Pcm16({-1, 0x1234}),
         false},
        {"pcm64_mono",
         Wav({.Bits = 64, .BlockAlign = 8},
             PcmOfWidth(8, {INT64_MAX, INT64_MIN, -1, 0x0001000000000000, 0x0000FFFFFFFFFFFF, 0x1234567890ABCDEF})),
         Pcm16({32767, -32768, -1, 1, 0, 0x1234}), false},
        {"extensible_pcm20_in_24", Wav(Extensible(1, 1, 24), Pcm24({0x123450})), Pcm16({0x1234}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveSource source;
        EXPECT_EQ(Converted(c.wav, &source), c.expected);
        EXPECT_EQ(source.Size(), int64_t(c.expected.size()));
        EXPECT_EQ(source.IsPassThrough(), c.passThrough);
        EXPECT_EQ(source.SampleRate(), 22050);
    }
}

TEST_F(WaveSourceTest, FindsTheChunksWhereverTheyStand)
{
    const TBytes audio = Pcm16({1, -2, 300});
    const TBytes oddAudio = Pattern(5, 0x10);
    const TBytes oddAudioFrames(oddAudio.begin(), oddAudio.end() - 1);
    const TChunk fmt = {"fmt ", FormatBody({.Rate = 44100})};
    const TChunk list = {"LIST", Concat({Bytes("INFOISFT"), {6, 0, 0, 0}, Bytes("tool\0\0")})};
    struct Case {
        const char* name;
        TBytes wav;
        TBytes expected;
    };
    TBytes riffSizeZero = RiffWave({fmt, {"data", audio}});
    PutLE32(&riffSizeZero[4], 0);
    const Case cases[] = {
        {"list_before_data", RiffWave({fmt, list, {"data", audio}}), audio},
        {"list_before_format", RiffWave({list, fmt, {"data", audio}}), audio},
        {"data_before_format", RiffWave({{"data", audio}, fmt}), audio},
        {"format_18_bytes", RiffWave({{"fmt ", FormatBody({.Rate = 44100, .Size = 18})}, {"data", audio}}), audio},
        {"format_40_bytes", RiffWave({{"fmt ", FormatBody({.Rate = 44100, .Size = 40})}, {"data", audio}}), audio},
        {"odd_chunk_padded", RiffWave({fmt, {"junk", {9, 9, 9}}, {"data", audio}}), audio},
        {"odd_data_then_chunk", RiffWave({fmt, {"data", oddAudio}, list}), oddAudioFrames},
        {"odd_data_without_pad", Concat({RiffWave({fmt}), Bytes("data"), {5, 0, 0, 0}, oddAudio}), oddAudioFrames},
        {"large_chunk_before_data", RiffWave({fmt, {"LIST", Pattern(10001, 0)}, {"data", audio}}), audio},
        {"second_data_chunk_ignored", RiffWave({fmt, {"data", audio}, {"data", {7, 7}}}), audio},
        {"riff_size_zero", riffSizeZero, audio},
        {"empty_data", RiffWave({fmt, {"data", {}}}), {}},
        // A streaming writer's unknown length: the audio runs to the end of the file.
        {"streaming_data_size", Concat({RiffWave({fmt}), Bytes("data"), {0xFF, 0xFF, 0xFF, 0xFF}, audio}), audio},
        {"streaming_data_size_odd_end",
         Concat({RiffWave({list, fmt}), Bytes("data"), {0xFF, 0xFF, 0xFF, 0xFF}, oddAudio}), oddAudioFrames},
        {"streaming_data_size_nothing_after", Concat({RiffWave({fmt}), Bytes("data"), {0xFF, 0xFF, 0xFF, 0xFF}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveSource source;
        EXPECT_EQ(Converted(c.wav, &source), c.expected);
        EXPECT_EQ(source.SampleRate(), 44100);
        EXPECT_TRUE(source.IsPassThrough());
    }
}

TEST_F(WaveSourceTest, RefusesFilesItCannotUse)
{
    const TChunk fmt = {"fmt ", FormatBody({})};
    const TChunk data = {"data", Pcm16({1, 2})};
    const auto withFormat = [&](const TFmt& f) { return RiffWave({{"fmt ", FormatBody(f)}, data}); };
    TBytes rifz = RiffWave({fmt, data});
    rifz[3] = 'Z';
    const TBytes shortFormat(fmt.Body.begin(), fmt.Body.begin() + 14);
    struct Case {
        const char* name;
        TBytes wav;
        std::string failure;
    };
    const Case cases[] = {
        {"empty_file", {}, "Not a WAV file"},
        {"eleven_bytes", Bytes("RIFF\4\0\0\0WAV"), "Not a WAV file"},
        {"text_file", Bytes("This is not a sound at all."), "Not a WAV file"},
        {"riff_but_not_wave", RiffWave({fmt, data}, "AVI "), "Not a WAV file"},
        {"neither_riff_nor_rifx", rifz, "Not a WAV file"},
        {"header_only", RiffWave({}), "The WAV file has no format chunk"},
        {"no_format_chunk", RiffWave({data}), "The WAV file has no format chunk"},
        {"no_data_chunk", RiffWave({fmt, {"LIST", Bytes("INFO")}}), "The WAV file has no data chunk"},
        {"truncated_data", RiffWave({fmt, {"data", Pcm16({1, 2, 3}), 100}}), "I/O 100"},
        {"data_one_byte_short", RiffWave({fmt, {"data", Pcm16({1, 2, 3}), 7}}), "I/O 100"},
        {"truncated_format_chunk", Concat({RiffWave({}), Bytes("fmt "), {16, 0, 0, 0, 1, 0, 1, 0}}), "I/O 100"},
        {"format_chunk_14_bytes", RiffWave({{"fmt ", shortFormat}, data}), "The WAV file's format chunk is too short"},
        {"extensible_in_18_bytes", withFormat({.Tag = 0xFFFE, .Size = 18}), "The WAV file's format chunk is too short"},
        {"ms_adpcm", withFormat({.Tag = 2, .Bits = 4, .BlockAlign = 256}),
         "Unsupported WAV format: compressed audio (format 2)"},
        {"a_law", withFormat({.Tag = 6, .Bits = 8}), "Unsupported WAV format: compressed audio (format 6)"},
        {"mu_law", withFormat({.Tag = 7, .Bits = 8}), "Unsupported WAV format: compressed audio (format 7)"},
        {"mp3", withFormat({.Tag = 0x55, .Bits = 0, .BlockAlign = 1}),
         "Unsupported WAV format: compressed audio (format 85)"},
        {"format_zero", withFormat({.Tag = 0}), "Unsupported WAV format: unknown audio (format 0)"},
        {"extensible_adpcm", withFormat(Extensible(2, 1, 4)), "Unsupported WAV format: compressed audio (format 2)"},
        {"no_channels", withFormat({.Channels = 0, .BlockAlign = 0}), "Unsupported WAV format: no channels"},
        {"pcm0", withFormat({.Bits = 0, .BlockAlign = 0}), "Unsupported WAV format: 0-bit PCM"},
        {"pcm72", withFormat({.Bits = 72, .BlockAlign = 9}), "Unsupported WAV format: 72-bit PCM"},
        {"pcm12_in_3_bytes", withFormat({.Bits = 12, .BlockAlign = 3}),
         "The WAV file's block align (3) does not match 1 channel of 16 bits"},
        {"float16", withFormat({.Tag = 3, .Bits = 16}), "Unsupported WAV format: 16-bit float"},
        {"extensible_float24", withFormat(Extensible(3, 1, 24)), "Unsupported WAV format: 24-bit float"},
        {"block_align_mismatch", withFormat({.Channels = 2, .BlockAlign = 2}),
         "The WAV file's block align (2) does not match 2 channels of 16 bits"},
        {"block_align_zero", withFormat({.Bits = 24, .BlockAlign = 0}),
         "The WAV file's block align (0) does not match 1 channel of 24 bits"},
        {"rate_0", withFormat({.Rate = 0}),
         "The WAV file's sample rate of 0 Hz is outside the 1 to 2147483647 Hz a sample can have"},
        {"rate_above_signed_32_bits", withFormat({.Rate = 2147483648u}),
         "The WAV file's sample rate of 2147483648 Hz is outside the 1 to 2147483647 Hz a sample can have"},
        {"rate_all_ones", withFormat({.Channels = 2, .Bits = 24, .Rate = 4294967295u}),
         "The WAV file's sample rate of 4294967295 Hz is outside the 1 to 2147483647 Hz a sample can have"},
        {"float_rate_0", withFormat({.Tag = 3, .Bits = 32, .Rate = 0}),
         "The WAV file's sample rate of 0 Hz is outside the 1 to 2147483647 Hz a sample can have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "bad.wav", c.wav);
        EXPECT_EQ(FailureOf([&] { TWaveSource::Open(dir / "bad.wav"); }), c.failure);
    }
}

TEST_F(WaveSourceTest, MissingFileIsFileNotFound)
{
    EXPECT_EQ(FailureOf([&] { TWaveSource::Open(dir / "missing.wav"); }), "I/O 2");
}

// A front end given several files names the one that failed from this path.
TEST_F(WaveSourceTest, AFileThatIsNoWavCarriesItsPath)
{
    const std::string path = dir / "text.wav";
    WriteBytes(path, TBytes(64, 'x'));
    try {
        TWaveSource::Open(path);
        FAIL() << "opened a file of text";
    } catch (const TWaveError& failure) {
        EXPECT_STREQ(failure.what(), "Not a WAV file");
        EXPECT_EQ(failure.Path(), path);
    }
}

TEST_F(WaveSourceTest, EveryRateARecordHoldsIsKept)
{
    for (const uint32_t rate : {1u, 8000u, 2147483647u}) {
        SCOPED_TRACE(rate);
        TWaveSource source;
        EXPECT_EQ(Converted(Wav({.Rate = rate}, Pcm16({1, 2})), &source), Pcm16({1, 2}));
        EXPECT_EQ(source.SampleRate(), static_cast<int32_t>(rate));
    }
}

// Sparse files, so nothing near 2 GiB is written to the disk.
TEST_F(WaveSourceTest, AudioLongerThanABankHoldsIsRefused)
{
    struct Case {
        const char* name;
        TFmt fmt;
        int64_t dataBytes;
        int64_t size;  // 0 when refused
    };
    const Case cases[] = {
        {"pcm16_mono_at_limit", {}, 2147483647, 2147483646},
        {"pcm16_mono_over_limit", {}, 2147483648, 0},
        {"pcm8_mono_at_limit", {.Bits = 8}, 1073741823, 2147483646},
        {"pcm8_mono_over_limit", {.Bits = 8}, 1073741824, 0},
        {"pcm16_stereo_of_4_gib", {.Channels = 2}, 4294967295, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "long.wav";
        WriteBytes(path, RiffWave({{"fmt ", FormatBody(c.fmt)}, {"data", {}, c.dataBytes}}));
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(44 + c.dataBytes));
        if (c.size == 0) {
            EXPECT_EQ(FailureOf([&] { TWaveSource::Open(path); }),
                      "The WAV file's audio is too long for a bank (a bank's data file holds at most 2 GiB)");
        } else {
            EXPECT_EQ(TWaveSource::Open(path).Size(), c.size);
        }
        std::filesystem::remove(path);
    }
}

TEST_F(WaveSourceTest, ConversionStreamsInBlocksAtTheOutputPosition)
{
    // Three equal channels average to the channel itself, and 6-byte frames
    // do not divide a 1 MiB block, so block edges fall mid-way through blocks.
    const int frames = 400000;
    std::vector<int16_t> samples(frames), interleaved;
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(i * 7919);
        interleaved.insert(interleaved.end(), 3, samples[static_cast<std::size_t>(i)]);
    }
    WriteBytes(dir / "long.wav", Wav({.Channels = 3}, Pcm16(interleaved)));
    TWaveSource source = TWaveSource::Open(dir / "long.wav");
    TFile out = TFile::Create(dir / "out.raw");
    out.WriteExactly("ab", 2);
    std::vector<int64_t> progress;
    source.CopyTo(out, [&](int64_t done) { progress.push_back(done); });
    EXPECT_EQ(out.Position(), 2 + source.Size());
    out.Close();

    EXPECT_EQ(ReadBytes(dir / "out.raw"), Concat({Bytes("ab"), Pcm16(samples)}));
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), int64_t(frames) * 2);
}

TEST_F(WaveSourceTest, PassThroughCopiesAtTheOutputPosition)
{
    const TBytes audio = Pattern(3000, 1);
    WriteBytes(dir / "in.wav", RiffWave({{"LIST", Bytes("INFO")}, {"fmt ", FormatBody({})}, {"data", audio}}));
    TWaveSource source = TWaveSource::Open(dir / "in.wav");
    TFile out = TFile::Create(dir / "out.raw");
    out.WriteExactly("xyz", 3);
    int64_t lastProgress = 0;
    source.CopyTo(out, [&](int64_t done) { lastProgress = done; });
    EXPECT_EQ(out.Position(), 3 + 3000);
    out.Close();
    EXPECT_EQ(ReadBytes(dir / "out.raw"), Concat({Bytes("xyz"), audio}));
    EXPECT_EQ(lastProgress, 3000);
}

TEST_F(WaveSourceTest, HeaderTakesOneReadAndEveryStepCanFail)
{
    const TBytes wav = RiffWave({{"fmt ", FormatBody({.Bits = 24})},
                                 {"LIST", Bytes("INFOISFT\4\0\0\0tool")},
                                 {"data", Pcm24({1 << 8, 2 << 8})}});
    WriteBytes(dir / "in.wav", wav);
    FaultInjection::Reset();
    TWaveSource::Open(dir / "in.wav");
    EXPECT_EQ(FaultInjection::StepsTaken(), 4);  // open, size, seek, one read

    // Every step of open and conversion goes through the fault seam.
    FaultInjection::Reset();
    {
        TWaveSource source = TWaveSource::Open(dir / "in.wav");
        TFile out = TFile::Create(dir / "out.raw");
        source.CopyTo(out);
    }
    const int64_t steps = FaultInjection::StepsTaken();
    for (int64_t step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        FaultInjection::Reset();
        FaultInjection::FailStep(step, IoCode::DeviceError);
        EXPECT_EQ(FailureOf([&] {
                      TWaveSource source = TWaveSource::Open(dir / "in.wav");
                      TFile out = TFile::Create(dir / "out.raw");
                      source.CopyTo(out);
                  }),
                  "I/O 1117");
    }
}

// A file closed between its check and its copy (Park) is copied as it was
// checked, or refused when it is no longer that version of the file.
TEST_F(WaveSourceTest, AParkedFileIsCopiedOnlyAsItWasChecked)
{
    const std::string path = dir / "in.wav";
    const TBytes wav = Wav({}, Pcm16({1, 2, 3}));
    const struct {
        const char* Name;
        std::function<void()> Meanwhile;
        bool Refused;
    } cases[] = {
        {"left alone", [] {}, false},
        {"written to at its end", [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "xx"; }, true},
        {"replaced by another file", [&] {
             WriteBytes(dir / "other.wav", wav);
             std::filesystem::rename(dir / "other.wav", path);
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(path, wav);
        TWaveSource source = TWaveSource::Open(path);
        source.Park();
        c.Meanwhile();
        TFile out = TFile::Create(dir / "out.raw");
        try {
            source.CopyTo(out);
            EXPECT_FALSE(c.Refused);
            EXPECT_EQ(ReadBytes(dir / "out.raw"), Pcm16({1, 2, 3}));
        } catch (const TWaveError& failure) {
            EXPECT_TRUE(c.Refused);
            EXPECT_STREQ(failure.what(), "Changed since it was checked; nothing of it was written");
            EXPECT_EQ(failure.Path(), path);
        }
    }
}

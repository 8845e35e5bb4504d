#include "soundfiles/SoundFileDecoder.h"

#include "soundfiles/SndfileLibrary.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "bank/BankError.h"
#include "bank/WaveError.h"
#include "soundfiles/CompressedWaveFacts.h"
#include "soundfiles/Mp3Frames.h"
#include "soundfiles/RuntimeDescriptor.h"
#include "soundfiles/SampleRateRange.h"
#include "soundfiles/WaveConversion.h"

// The decoded blocks are handed to the WAV conversion as little-endian
// 32-bit integers and doubles, which is how this machine holds them.
static_assert(std::endian::native == std::endian::little, "decoded samples are converted as little-endian");

struct TSoundFileDecoder::THandle {
    std::optional<TRuntimeDescriptor> Descriptor;  // outlives File, which the destructor's body closes
    SNDFILE* File = nullptr;
    SF_INFO Info{};
    ~THandle()
    {
        if (File)
            Sndfile().Close(File);
    }
};

namespace {

// Decoded input held at a time, whatever the channel count.
constexpr int64_t kBlockBytes = 1 << 20;
constexpr int kMaxChannels = 1024;  // libsndfile's own limit

std::string WithoutFullStop(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

[[noreturn]] void Unsupported(const std::string& reason, const std::string& path)
{
    throw TUnsupportedSoundFile({.Kind = TMessageKind::UnsupportedSoundFile, .Reason = WithoutFullStop(reason)}, path);
}

[[noreturn]] void Damaged(const std::string& reason, const std::string& path)
{
    throw TWaveError({.Kind = TMessageKind::DamagedSoundFile, .Reason = WithoutFullStop(reason)}, path);
}

// Sources that decode to floating-point values rather than integers.
bool IsFloating(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

// libsndfile does not fail a file whose chunks claim more bytes than it
// holds, nor one whose stream it had to skip through; it notes both in its
// log. "data : 176400 (should be 105816)" is a chunk cut short. (An Ogg
// file "ended unexpectedly" is not one: libsndfile's own Vorbis writer
// leaves out the end-of-stream flag; a cut Ogg file shows by its unknown end.)
enum class TLogFinding { None, CutShort, Damaged };

bool IsLengthName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    return (first != std::string::npos && last - first < 4) || name.find("size") != std::string::npos;
}

TLogFinding ReadLog(SNDFILE* file, std::string& line)
{
    std::vector<char> log(16384, '\0');
    Sndfile().Command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size() - 1));
    std::istringstream lines(log.data());
    while (std::getline(lines, line)) {
        // Only lengths count, a chunk's ("data : ...") or a header's
        // ("Data Size : ..."): "Bytes/sec : 44360 (should be 44359)" is a
        // rounding in the writer.
        const auto shouldBe = line.find("(should be ");
        const auto colon = line.rfind(':', shouldBe);
        if (shouldBe != std::string::npos && colon != std::string::npos && IsLengthName(line.substr(0, colon))) {
            const long long declared = std::strtoll(line.c_str() + colon + 1, nullptr, 10);
            const long long present = std::strtoll(line.c_str() + shouldBe + 11, nullptr, 10);
            if (declared > present)
                return TLogFinding::CutShort;
        }
        for (const char* marker : {"truncated", "> file length", "does not match value from"})
            if (line.find(marker) != std::string::npos)
                return TLogFinding::CutShort;
        for (const char* marker : {"Corrupted", "reports a hole", "lost sync"})
            if (line.find(marker) != std::string::npos)
                return TLogFinding::Damaged;
    }
    return TLogFinding::None;
}

}  // namespace

TSoundFileDecoder::TSoundFileDecoder(TSoundFileDecoder&&) noexcept = default;
TSoundFileDecoder& TSoundFileDecoder::operator=(TSoundFileDecoder&&) noexcept = default;
TSoundFileDecoder::~TSoundFileDecoder() = default;

TSoundFileDecoder TSoundFileDecoder::Open(const std::string& path)
{
    TSoundFileDecoder decoder;
    decoder.file_ = TFile::OpenExisting(path, TFileAccess::ReadOnly);
    decoder.path_ = path;
    const TCompressedWaveFacts facts = ReadCompressedWaveFacts(decoder.file_);
    if (facts.SampleRate)
        RequireUsableSampleRate(*facts.SampleRate, TMessageKind::WaveRateOutsideRange, path);
    // An MP3 goes to libmpg123 without libsndfile opening it first: its own
    // libmpg123 handle would speak on stderr about what it finds.
    if (StartsWithMp3Frames(decoder.file_)) {
        decoder.mp3_ = std::make_unique<TMp3Decoder>(TMp3Decoder::Open(path));
        decoder.rate_ = decoder.mp3_->SampleRate();
        return decoder;
    }
    decoder.handle_ = std::make_unique<THandle>();
    // Through the descriptor, libsndfile never sees the name, so it cannot
    // guess the format from an extension.
    decoder.handle_->Descriptor.emplace(decoder.file_);
    decoder.handle_->File =
        Sndfile().OpenFd(decoder.handle_->Descriptor->Get(), SFM_READ, &decoder.handle_->Info, SF_FALSE);
    if (!decoder.handle_->File)
        Unsupported(Sndfile().StrError(nullptr), path);
    const SF_INFO& info = decoder.handle_->Info;
    if (info.channels < 1 || info.channels > kMaxChannels)
        Unsupported(std::to_string(info.channels) + " channels", path);
    // libsndfile holds the rate as a signed int: a 32-bit header field above
    // 2147483647 arrives negative, and is named as the header has it.
    const int64_t rate = info.samplerate < 0 ? int64_t(static_cast<uint32_t>(info.samplerate)) : info.samplerate;
    RequireUsableSampleRate(rate, TMessageKind::SoundRateOutsideRange, path);
    decoder.rate_ = info.samplerate;
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX)
        decoder.factFrames_ = facts.FactFrames;
    if (container == SF_FORMAT_MPEG) {
        decoder.mp3_ = std::make_unique<TMp3Decoder>(TMp3Decoder::Open(path));
        decoder.rate_ = decoder.mp3_->SampleRate();
    }
    return decoder;
}

int64_t TSoundFileDecoder::DecodeTo(TFile& out, int64_t maxBytes,
                                    const std::function<void(int64_t frames, int64_t ofFrames)>& progress)
{
    SNDFILE* file = mp3_ ? nullptr : handle_->File;
    const bool floating = mp3_ || IsFloating(handle_->Info.format);
    const int channels = mp3_ ? mp3_->Channels() : handle_->Info.channels;
    const int valueBytes = floating ? 8 : 4;
    const int64_t blockFrames = std::max<int64_t>(1, kBlockBytes / (channels * valueBytes));

    TWaveFormat layout;
    layout.FormatTag = floating ? kWaveFormatFloat : kWaveFormatPcm;
    layout.Channels = static_cast<uint16_t>(channels);
    layout.SampleRate = static_cast<uint32_t>(rate_);
    layout.BlockAlign = static_cast<uint16_t>(channels * valueBytes);
    layout.BitsPerSample = static_cast<uint16_t>(valueBytes * 8);

    const auto blockValues = static_cast<std::size_t>(blockFrames * channels);
    std::vector<int32_t> integers(floating ? 0 : blockValues);
    std::vector<double> doubles(floating ? blockValues : 0);
    std::vector<uint8_t> converted(static_cast<std::size_t>(blockFrames) * 2);
    sf_count_t frames = 0;
    int64_t written = 0;
    for (;;) {
        const sf_count_t n = mp3_       ? mp3_->Read(doubles.data(), blockFrames)
                             : floating ? Sndfile().ReadFramesDouble(file, doubles.data(), blockFrames)
                                        : Sndfile().ReadFramesInt(file, integers.data(), blockFrames);
        const sf_count_t wanted = factFrames_ ? std::min<sf_count_t>(n, *factFrames_ - frames) : n;
        if (wanted <= 0)
            break;
        const auto* input = floating ? reinterpret_cast<const uint8_t*>(doubles.data())
                                     : reinterpret_cast<const uint8_t*>(integers.data());
        ConvertToMono16(layout, input, wanted, converted.data());
        if (written + wanted * 2 > maxBytes)
            throw SoundTooLong();
        out.WriteExactly(converted.data(), wanted * 2);
        written += wanted * 2;
        frames += wanted;
        if (progress) {
            // An MP3 is read by libmpg123 alone, which does not say how long it is.
            const sf_count_t announced = factFrames_ ? *factFrames_ : handle_ ? handle_->Info.frames : 0;
            progress(frames, announced > 0 && announced != SF_COUNT_MAX ? announced : 0);
        }
    }

    // An MP3's length and checksum were checked against its LAME tag, if it
    // has one, when it was opened; without one nothing says how long it is.
    if (mp3_)
        return written;
    const SF_INFO& info = handle_->Info;
    if (Sndfile().Error(file) != SF_ERR_NO_ERROR)
        Damaged(Sndfile().StrError(file), path_);
    // All the frames a fact chunk states were there: a last block that the
    // log calls short is only the codec's filling, which was left out.
    const bool factFramesAllRead = factFrames_ && frames >= *factFrames_;
    std::string line;
    switch (ReadLog(file, line)) {
    case TLogFinding::CutShort:
        if (!factFramesAllRead)
            throw TIoError(IoCode::ReadBeyondEnd, path_);
        break;
    case TLogFinding::Damaged: Damaged(line, path_);
    case TLogFinding::None: break;
    }
    if (factFrames_) {
        if (!factFramesAllRead)
            throw TIoError(IoCode::ReadBeyondEnd, path_);
        return written;
    }
    // A stream whose end libsndfile could not find (an Ogg file cut short)
    // has no frame count; any other must give all the frames it announced.
    // A FLAC stream may leave its length unset (one of no frames does, and
    // so may an encoder that streams); its frames carry their own checks.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (info.frames == SF_COUNT_MAX) {
        if (container != SF_FORMAT_FLAC)
            throw TIoError(IoCode::ReadBeyondEnd, path_);
    } else if (frames < info.frames) {
        throw TIoError(IoCode::ReadBeyondEnd, path_);
    }
    return written;
}

bool ReadsOtherSoundFiles()
{
    return true;
}

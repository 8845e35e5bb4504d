#include "soundfiles/SoundFileEncoder.h"

#include "soundfiles/SndfileLibrary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <vector>

#include "bank/BankError.h"
#include "bank/LittleEndian.h"
#include "bank/WaveError.h"
#include "soundfiles/EmptyFlacFile.h"
#include "soundfiles/OpusFileEncoder.h"
#include "soundfiles/RuntimeDescriptor.h"

namespace {

struct TEncoding {
    const char* Extension;
    int Format;
};

// What becomes of a sample of no frames.
enum class TEmptySound { ByLibrary, OwnFlacFile, Refused };

TEmptySound EmptySoundIn(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_FLAC: return TEmptySound::OwnFlacFile;
    // libsndfile writes nothing for MP3, and an MP3 encoder's own "empty"
    // file still plays a few frames.
    case SF_FORMAT_MPEG: return TEmptySound::Refused;
    default: return TEmptySound::ByLibrary;
    }
}

constexpr TEncoding kEncodings[] = {
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},  {"aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},  {"aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},    {"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
    {"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},  {"au", SF_FORMAT_AU | SF_FORMAT_PCM_16},
    {"snd", SF_FORMAT_AU | SF_FORMAT_PCM_16},     {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

constexpr int64_t kBlockFrames = 1 << 16;

const TEncoding* EncodingOfKind(const std::string& kind)
{
    for (const TEncoding& encoding : kEncodings)
        if (kind == encoding.Extension)
            return &encoding;
    return nullptr;
}

const TEncoding* EncodingOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return EncodingOfKind(extension);
}

struct TSndfileCloser {
    void operator()(SNDFILE* file) const { Sndfile().Close(file); }
};

[[noreturn]] void CannotWrite(const std::string& reason, const std::string& path)
{
    std::string text = reason;
    while (!text.empty() && (text.back() == '.' || text.back() == '\n'))
        text.pop_back();
    throw TWaveError({.Kind = TMessageKind::CannotWriteSoundFile, .Reason = text}, path);
}

}  // namespace

bool IsEncodedByExtension(const std::string& path)
{
    return EncodingOf(path) != nullptr;
}

const std::vector<std::string>& WrittenSoundFileKinds()
{
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> all{"wav"};
        for (const TEncoding& encoding : kEncodings)
            all.emplace_back(encoding.Extension);
        return all;
    }();
    return kinds;
}

std::string SoundFileKindOf(const std::string& path)
{
    const TEncoding* encoding = EncodingOf(path);
    return encoding ? encoding->Extension : "wav";
}

void EncodeSoundFile(TFile& data, int64_t offset, int64_t size, int32_t rate, const std::string& kind,
                     const std::string& path, TFile& out, const TProgressFn& progress)
{
    const TEncoding* encoding = EncodingOfKind(kind);
    if (encoding && (encoding->Format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS) {
        EncodeOpusFile(data, offset, size, rate, path, out, progress);
        return;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = encoding ? encoding->Format : 0;
    if (!encoding || rate <= 0 || !Sndfile().FormatCheck(&info))
        CannotWrite("this kind of file does not take a mono sound at " + std::to_string(rate) + " Hz", path);
    const int64_t frames = size / 2;
    if (frames == 0) {
        switch (EmptySoundIn(info.format)) {
        case TEmptySound::OwnFlacFile: {
            const auto flac = EmptyFlacFile(rate);
            out.WriteExactly(flac.data(), int64_t(flac.size()));
            return;
        }
        case TEmptySound::Refused:
            CannotWrite("the sample is empty, and no player reads an empty ." + std::string(encoding->Extension) +
                            " file (write .wav or .flac instead)",
                        path);
        case TEmptySound::ByLibrary: break;
        }
    }
    const TRuntimeDescriptor descriptor(out);  // closed after the file
    std::unique_ptr<SNDFILE, TSndfileCloser> file(Sndfile().OpenFd(descriptor.Get(), SFM_WRITE, &info, SF_FALSE));
    if (!file)
        CannotWrite(Sndfile().StrError(nullptr), path);

    std::vector<uint8_t> bytes(kBlockFrames * 2);
    std::vector<short> samples(kBlockFrames);
    for (int64_t frame = 0; frame < frames;) {
        const int64_t count = std::min(kBlockFrames, frames - frame);
        data.Seek(offset + frame * 2);
        data.ReadExactly(bytes.data(), count * 2);
        for (int64_t k = 0; k < count; ++k)
            samples[static_cast<std::size_t>(k)] = static_cast<short>(GetLE16(&bytes[static_cast<std::size_t>(2 * k)]));
        errno = 0;
        if (Sndfile().WriteFramesShort(file.get(), samples.data(), count) != count) {
            if (errno != 0)
                throw IoErrorFromErrno(errno, path);
            CannotWrite(Sndfile().StrError(file.get()), path);
        }
        frame += count;
        if (progress)
            progress(frame * 2);
    }
    // Closing writes the header and what the encoder still holds.
    errno = 0;
    if (Sndfile().Close(file.release()) != 0) {
        if (errno != 0)
            throw IoErrorFromErrno(errno, path);
        CannotWrite("the encoder failed to finish the file", path);
    }
}

#include "soundfiles/Mp3Decoder.h"

#include "soundfiles/Mpg123Library.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "bank/BankError.h"
#include "bank/WaveError.h"
#include "soundfiles/LameTag.h"
#include "soundfiles/Mp3Frames.h"

namespace {

// What libmpg123's synthesis puts in front of the sound (528 samples, plus
// the one lame --decode also drops) when no LAME tag says how much to drop.
constexpr int64_t kDecoderDelayFrames = 529;

[[noreturn]] void Damaged(const std::string& reason, const std::string& path)
{
    throw TWaveError({.Kind = TMessageKind::DamagedSoundFile, .Reason = reason}, path);
}

}  // namespace

// libmpg123 reads through these, so the file's reads go through the file
// steps as every other read does. A failure is kept and thrown again after
// libmpg123 has returned: exceptions must not cross its C code.
struct TMp3Decoder::THandle {
    mpg123_handle* Mpg = nullptr;
    TFile File;
    int64_t FileSize = 0;
    int64_t Position = 0;
    std::exception_ptr Failure;
    std::vector<float> Samples;

    ~THandle()
    {
        if (Mpg) {
            Mpg123().Close(Mpg);
            Mpg123().Delete(Mpg);
        }
    }

    static mpg123_ssize_t Read(void* opaque, void* out, size_t count)
    {
        auto* handle = static_cast<THandle*>(opaque);
        try {
            const int64_t n = std::min<int64_t>(static_cast<int64_t>(count),
                                                std::max<int64_t>(0, handle->FileSize - handle->Position));
            if (n > 0) {
                handle->File.Seek(handle->Position);
                handle->File.ReadExactly(out, n);
                handle->Position += n;
            }
            return static_cast<mpg123_ssize_t>(n);
        } catch (...) {
            handle->Failure = std::current_exception();
            return -1;
        }
    }

    static off_t Seek(void* opaque, off_t offset, int whence)
    {
        auto* handle = static_cast<THandle*>(opaque);
        const int64_t base = whence == SEEK_CUR ? handle->Position : whence == SEEK_END ? handle->FileSize : 0;
        if (base + offset < 0)
            return -1;
        handle->Position = base + offset;
        return static_cast<off_t>(handle->Position);
    }

    // A failure of our own reads first: libmpg123 only saw a failed read.
    void ThrowFailure(int result, const std::string& path) const
    {
        if (Failure)
            std::rethrow_exception(Failure);
        const int code = result == MPG123_ERR ? Mpg123().ErrorCode(Mpg) : result;
        if (LostSync(code))
            Damaged("an MP3 frame is damaged, and the stream loses its frame sync", path);
        std::string text = Mpg123().PlainStrError(code);
        while (!text.empty() && text.back() == '.')
            text.pop_back();
        Damaged(text, path);
    }

    static bool LostSync(int code)
    {
        return code == MPG123_OUT_OF_SYNC || code == MPG123_RESYNC_FAIL;
    }

    // Bytes after the last frame that hold no frame sync (zeros a writer
    // padded with, a tag libmpg123 does not know) end the stream; anything
    // else where a frame should be is a damaged frame.
    bool OnlyTrailingBytesLeft()
    {
        constexpr int64_t kLookBack = 4;  // libmpg123 has read the header it refused
        const int64_t from = std::max<int64_t>(0, Position - kLookBack);
        std::vector<uint8_t> rest(static_cast<std::size_t>(FileSize - from));
        File.Seek(from);
        File.ReadExactly(rest.data(), std::ssize(rest));
        return !HoldsMp3Sync(rest.data(), std::ssize(rest));
    }
};

TMp3Decoder::TMp3Decoder(TMp3Decoder&&) noexcept = default;
TMp3Decoder& TMp3Decoder::operator=(TMp3Decoder&&) noexcept = default;
TMp3Decoder::~TMp3Decoder() = default;

TMp3Decoder TMp3Decoder::Open(const std::string& path)
{
    TMp3Decoder decoder;
    decoder.path_ = path;
    decoder.handle_ = std::make_unique<THandle>();
    THandle& handle = *decoder.handle_;
    handle.File = TFile::OpenExisting(path, TFileAccess::ReadOnly);
    handle.FileSize = handle.File.Size();
    int error = MPG123_OK;
    handle.Mpg = Mpg123().New(nullptr, &error);
    if (!handle.Mpg)
        throw TBankError({.Kind = TMessageKind::Mp3DecoderCannotStart, .Reason = Mpg123().PlainStrError(error)});
    // No resync: a frame header that is none is damage to report, not to skip
    // in silence.
    Mpg123().Param(handle.Mpg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_RESYNC, 0.0);
    // Every rate and channel count as 32-bit floats, set before the stream
    // is opened so that the very first frame comes out so.
    Mpg123().FormatNone(handle.Mpg);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    Mpg123().Rates(&rates, &rateCount);
    for (std::size_t k = 0; k < rateCount; ++k)
        Mpg123().Format(handle.Mpg, rates[k], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (int result = Mpg123().ReplaceReaderHandle(handle.Mpg, &THandle::Read, &THandle::Seek, nullptr);
        result != MPG123_OK)
        handle.ThrowFailure(result, path);
    if (int result = Mpg123().OpenHandle(handle.Mpg, &handle); result != MPG123_OK)
        handle.ThrowFailure(result, path);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (int result = Mpg123().GetFormat(handle.Mpg, &rate, &channels, &encoding); result != MPG123_OK)
        handle.ThrowFailure(result, path);
    if (encoding != MPG123_ENC_FLOAT_32)
        throw TBankError({.Kind = TMessageKind::Mp3DecoderGivesNoFloat});
    decoder.rate_ = static_cast<int32_t>(rate);
    decoder.channels_ = channels;

    long encoderDelay = -1;
    double unused = 0;
    Mpg123().GetState(handle.Mpg, MPG123_ENC_DELAY, &encoderDelay, &unused);
    if (encoderDelay < 0)
        decoder.delayToDrop_ = kDecoderDelayFrames;

    if (const std::optional<TLameTag> tag = ReadLameTag(handle.File)) {
        switch (CheckLameMusic(handle.File, *tag)) {
        case TLameMusic::CutShort: throw TIoError(IoCode::ReadBeyondEnd, path);
        case TLameMusic::Damaged: Damaged("the MP3 audio does not match the checksum in its LAME tag", path);
        case TLameMusic::Whole: break;
        }
    }
    return decoder;
}

int64_t TMp3Decoder::Read(double* out, int64_t frames)
{
    THandle& handle = *handle_;
    handle.Samples.resize(static_cast<std::size_t>(frames * channels_));
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels_);
    for (;;) {
        std::size_t done = 0;
        int result = Mpg123().Read(handle.Mpg, handle.Samples.data(), handle.Samples.size() * sizeof(float), &done);
        if (result == MPG123_ERR && !handle.Failure && THandle::LostSync(Mpg123().ErrorCode(handle.Mpg)) &&
            handle.OnlyTrailingBytesLeft())
            result = MPG123_DONE;
        if (handle.Failure || (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT))
            handle.ThrowFailure(result, path_);
        auto got = static_cast<int64_t>(done / frameBytes);
        int64_t first = 0;
        if (delayToDrop_ > 0) {
            first = std::min(got, delayToDrop_);
            delayToDrop_ -= first;
            got -= first;
        }
        if (got > 0) {
            const float* from = handle.Samples.data() + first * channels_;
            std::transform(from, from + got * channels_, out, [](float v) { return double(v); });
            return got;
        }
        if (result == MPG123_DONE)
            return 0;
    }
}

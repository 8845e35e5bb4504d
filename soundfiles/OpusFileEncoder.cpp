#include "soundfiles/OpusFileEncoder.h"

#include "soundfiles/OpusencLibrary.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "bank/BankError.h"
#include "bank/LittleEndian.h"
#include "bank/WaveError.h"

namespace {

constexpr int64_t kBlockFrames = 1 << 16;
constexpr int kComplexity = 10;  // opusenc's default, and libopus's best

// opusenc's default bitrate for one mono stream: 64 kbit/s at 44.1 kHz and
// above, lowered for lower rates by (kHz + 16) / 64.
opus_int32 DefaultBitrate(int32_t rate)
{
    const int kHz = std::min(48, std::max(8, ((rate < 44100 ? rate : 48000) + 1000) / 1000));
    return static_cast<opus_int32>((64000 * (kHz + 16) + 32) >> 6);
}

[[noreturn]] void CannotWrite(const std::string& reason, const std::string& path)
{
    throw TWaveError({.Kind = TMessageKind::CannotWriteSoundFile, .Reason = reason}, path);
}

// Where libopusenc's pages go; a failed write is kept and thrown again once
// libopusenc has returned, as exceptions must not cross its C code.
struct TPageSink {
    TFile* Out = nullptr;
    std::exception_ptr Failure;

    static int Write(void* opaque, const unsigned char* bytes, opus_int32 count)
    {
        auto* sink = static_cast<TPageSink*>(opaque);
        try {
            sink->Out->WriteExactly(bytes, count);
            return 0;
        } catch (...) {
            sink->Failure = std::current_exception();
            return 1;
        }
    }

    static int Close(void*) { return 0; }
};

struct TEncoderDeleter {
    void operator()(OggOpusEnc* encoder) const { Opusenc().EncoderDestroy(encoder); }
};
struct TCommentsDeleter {
    void operator()(OggOpusComments* comments) const { Opusenc().CommentsDestroy(comments); }
};

void Check(int result, const TPageSink& sink, const std::string& path)
{
    if (sink.Failure)
        std::rethrow_exception(sink.Failure);
    if (result != OPE_OK)
        CannotWrite(Opusenc().StrError(result), path);
}

}  // namespace

void EncodeOpusFile(TFile& data, int64_t offset, int64_t size, int32_t rate, const std::string& path, TFile& out,
                    const TProgressFn& progress)
{
    // libopusenc aborts the process (a failed assertion) when it drains a
    // stream that was given no samples.
    if (size / 2 == 0)
        CannotWrite("the sample is empty, and an empty .opus file cannot be written (write .wav or .flac instead)",
                    path);
    TPageSink sink{&out, {}};
    const OpusEncCallbacks callbacks{&TPageSink::Write, &TPageSink::Close};
    const std::unique_ptr<OggOpusComments, TCommentsDeleter> comments(Opusenc().CommentsCreate());
    if (!comments)
        throw std::bad_alloc();
    int error = OPE_OK;
    const std::unique_ptr<OggOpusEnc, TEncoderDeleter> encoder(
        Opusenc().EncoderCreateCallbacks(&callbacks, &sink, comments.get(), rate, 1, 0, &error));
    if (!encoder) {
        if (error == OPE_BAD_ARG)
            CannotWrite("an Opus file does not take a sound at " + std::to_string(rate) + " Hz", path);
        CannotWrite(Opusenc().StrError(error), path);
    }
    Check(Opusenc().EncoderCtl(encoder.get(), OPUS_SET_BITRATE(DefaultBitrate(rate))), sink, path);
    Check(Opusenc().EncoderCtl(encoder.get(), OPUS_SET_COMPLEXITY(kComplexity)), sink, path);
    // Unconstrained VBR, as opusenc: libopus's own default constrains it,
    // which costs a low rate's tones several dB.
    Check(Opusenc().EncoderCtl(encoder.get(), OPUS_SET_VBR(1)), sink, path);
    Check(Opusenc().EncoderCtl(encoder.get(), OPUS_SET_VBR_CONSTRAINT(0)), sink, path);
    Check(Opusenc().EncoderCtl(encoder.get(), OPUS_SET_LSB_DEPTH(16)), sink, path);

    const int64_t frames = size / 2;
    std::vector<uint8_t> bytes(kBlockFrames * 2);
    std::vector<opus_int16> samples(kBlockFrames);
    for (int64_t frame = 0; frame < frames;) {
        const int64_t count = std::min(kBlockFrames, frames - frame);
        data.Seek(offset + frame * 2);
        data.ReadExactly(bytes.data(), count * 2);
        for (int64_t k = 0; k < count; ++k)
            samples[static_cast<std::size_t>(k)] =
                static_cast<opus_int16>(GetLE16(&bytes[static_cast<std::size_t>(2 * k)]));
        Check(Opusenc().EncoderWrite(encoder.get(), samples.data(), static_cast<int>(count)), sink, path);
        frame += count;
        if (progress)
            progress(frame * 2);
    }
    // Draining encodes what is still held, padded, and closes the stream.
    Check(Opusenc().EncoderDrain(encoder.get()), sink, path);
}

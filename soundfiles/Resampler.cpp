#include "soundfiles/Resampler.h"

#include "soundfiles/SoxrLibrary.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bank/BankError.h"
#include "bank/LittleEndian.h"
#include "soundfiles/SoundFileDecoder.h"

namespace {

constexpr std::size_t kBlockFrames = 1 << 18;

struct TSoxrDeleter {
    void operator()(soxr_t soxr) const { Soxr().Delete(soxr); }
};

void CheckRate(int32_t rate)
{
    if (rate < kMinResampleRate || rate > kMaxResampleRate)
        throw TBankError(
            {.Kind = TMessageKind::RateOutsideConversion, .Numbers = {rate, kMinResampleRate, kMaxResampleRate}});
}

}  // namespace

int64_t ResampleMono16(TFile& from, int64_t offset, int64_t bytes, int32_t fromRate, int32_t toRate, TFile& to,
                       int64_t maxBytes, const TProgressFn& progress)
{
    CheckRate(fromRate);
    CheckRate(toRate);
    // Integer samples in and out; no dither, so a conversion always gives
    // the same bytes.
    soxr_io_spec_t io = Soxr().IoSpec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = Soxr().QualitySpec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    const std::unique_ptr<soxr, TSoxrDeleter> soxr(Soxr().Create(fromRate, toRate, 1, &error, &io, &quality, nullptr));
    if (error)
        throw TBankError({.Kind = TMessageKind::RateConversionFailed, .Reason = error});

    const int64_t frames = bytes / 2;
    // A fixed output block: soxr takes less input when it fills up, so
    // memory stays bounded even for large rate ratios.
    const std::size_t outFrames = kBlockFrames;
    std::vector<uint8_t> input(kBlockFrames * 2);
    std::vector<int16_t> samples(kBlockFrames);
    std::vector<int16_t> output(outFrames);
    std::vector<uint8_t> outBytes(outFrames * 2);
    int64_t written = 0;
    const auto emit = [&](std::size_t count) {
        if (written + int64_t(count) * 2 > maxBytes)
            throw SoundTooLong();
        for (std::size_t k = 0; k < count; ++k)
            PutLE16(&outBytes[2 * k], static_cast<uint16_t>(output[k]));
        to.WriteExactly(outBytes.data(), int64_t(count) * 2);
        written += int64_t(count) * 2;
    };

    for (int64_t frame = 0; frame < frames;) {
        const auto count = static_cast<std::size_t>(std::min<int64_t>(kBlockFrames, frames - frame));
        from.Seek(offset + frame * 2);
        from.ReadExactly(input.data(), int64_t(count) * 2);
        for (std::size_t k = 0; k < count; ++k)
            samples[k] = static_cast<int16_t>(GetLE16(&input[2 * k]));
        std::size_t consumed = 0;
        while (consumed < count) {
            std::size_t used = 0, made = 0;
            error = Soxr().Process(soxr.get(), samples.data() + consumed, count - consumed, &used, output.data(),
                                 output.size(), &made);
            if (error)
                throw TBankError({.Kind = TMessageKind::RateConversionFailed, .Reason = error});
            consumed += used;
            emit(made);
        }
        frame += int64_t(count);
        if (progress)
            progress(frame * 2);
    }
    // The end of the input: what the filter still holds comes out.
    for (;;) {
        std::size_t made = 0;
        error = Soxr().Process(soxr.get(), nullptr, 0, nullptr, output.data(), output.size(), &made);
        if (error)
            throw TBankError({.Kind = TMessageKind::RateConversionFailed, .Reason = error});
        if (made == 0)
            break;
        emit(made);
    }
    return written;
}

bool ConvertsSampleRates()
{
    return true;
}

#include "soundfiles/SampleRateRange.h"

#include "bank/WaveError.h"

void RequireUsableSampleRate(int64_t rate, TMessageKind outside, const std::string& path)
{
    if (rate >= kMinSampleRate && rate <= kMaxSampleRate)
        return;
    throw TWaveError({.Kind = outside, .Numbers = {rate, kMinSampleRate, kMaxSampleRate}}, path);
}

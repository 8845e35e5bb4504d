#include "soundfiles/SampleRateRange.h"

#include "bank/WaveError.h"

void RequireUsableSampleRate(int64_t rate, const std::string& fileKind, const std::string& path)
{
    if (rate >= kMinSampleRate && rate <= kMaxSampleRate)
        return;
    throw TWaveError(fileKind + "'s sample rate of " + std::to_string(rate) + " Hz is outside the " +
                         std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) +
                         " Hz a sample can have",
                     path);
}

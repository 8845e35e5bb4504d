// Rate conversion in a build without libsoxr (WaveOnlyBuild.h): refused.

#include "soundfiles/Resampler.h"

#include "bank/BankError.h"
#include "soundfiles/WaveOnlyBuild.h"

int64_t ResampleMono16(TFile&, int64_t, int64_t, int32_t, int32_t, TFile&, int64_t, const TProgressFn&)
{
    throw TBankError(NoRateConversionMessage());
}

bool ConvertsSampleRates()
{
    return false;
}

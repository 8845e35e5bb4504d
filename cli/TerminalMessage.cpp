#include "cli/TerminalMessage.h"

#include "operations/SampleTable.h"

std::string SkipReasonText(const TSkippedWave& skipped)
{
    switch (skipped.Reason) {
    case TSkipReason::NoSuchSample:
        return "the bank has no sample " + std::to_string(skipped.Sample);
    case TSkipReason::NearMiss:
        return "the name for sample " + std::to_string(skipped.Sample) + " is \"" + SampleCaption(skipped.Sample) +
            "\"";
    case TSkipReason::NotASampleName:
        return "not named \"Sound N.wav\" for a sample N of the bank";
    }
    return {};
}

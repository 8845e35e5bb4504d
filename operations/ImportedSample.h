#pragma once
// What Add and New make of an opened sound: its record, and its progress
// reported against its own size.

#include <cstdint>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/Progress.h"
#include "soundfiles/SoundSource.h"

// A new sample's record: loop start 0 and loop end 1, as the editor has always written them.
inline TIndexRecord RecordForSound(const TSoundSource& sound, int64_t offset)
{
    return TIndexRecord{static_cast<int32_t>(offset), static_cast<int32_t>(sound.Size()), sound.SampleRate(), 0, 1};
}

inline TProgressFn ReportTo(const TOperationProgress& progress, int64_t total)
{
    if (!progress)
        return {};
    return [&progress, total](int64_t done) { progress(done, total); };
}

#pragma once
// What a compressed WAV file's header says that libsndfile does not hold to.
//
// Block codecs (GSM 6.10, ADPCM) fill their last block up, so a decoder gives
// a few frames of silence more than the sound has; the "fact" chunk says
// where the sound really ends. And libsndfile takes the rate as a signed
// number and refuses one above 2147483647 Hz without naming it, so the rate
// is read here to be named.

#include <cstdint>
#include <optional>

#include "bank/FileSteps.h"

struct TCompressedWaveFacts {
    std::optional<int64_t> FactFrames;   // the "fact" chunk's frame count
    std::optional<uint32_t> SampleRate;  // the "fmt " chunk's rate field
};

// Both facts when `file` is a RIFF (or RIFX) WAVE file that has the chunks;
// nothing otherwise. Reads only chunk headers and the few bytes after them.
TCompressedWaveFacts ReadCompressedWaveFacts(TFile& file);

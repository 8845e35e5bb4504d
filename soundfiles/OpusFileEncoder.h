#pragma once
// Samples written out as Ogg Opus through libopusenc, the library opusenc
// itself is built on, with opusenc's defaults: its bitrate for the rate,
// unconstrained VBR, complexity 10, 20 ms frames. libopusenc resamples to Opus's 48 kHz, pads
// the end so that the last samples are encoded in full, and sets the
// pre-skip and the final granule position, so a decoder gives back exactly
// the sample's length. (libsndfile's Opus writer damages the last few
// milliseconds and encodes rates below 48 kHz poorly.)

#include <cstdint>
#include <string>

#include "bank/FileSteps.h"

// Encodes `size` bytes of 16-bit mono at `offset` of `data`, played at
// `rate` (any rate: libopusenc resamples), into the empty file `out`, which
// is written at `path`. An odd last byte is left out; an empty sample is
// refused with a TWaveError.
void EncodeOpusFile(TFile& data, int64_t offset, int64_t size, int32_t rate, const std::string& path, TFile& out,
                    const TProgressFn& progress = {});

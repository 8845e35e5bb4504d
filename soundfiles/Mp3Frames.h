#pragma once
// The framing of an MPEG Layer III stream, read from its bytes: where the
// first frame starts and how long a frame is. Enough to know an MP3 file
// before any decoder is asked, and to find its LAME tag.

#include <cstdint>

#include "bank/FileSteps.h"

// Where the first frame starts: after an ID3v2 tag, if the file has one.
int64_t FirstMp3FrameOffset(TFile& file);

// The length of the Layer III frame that `header` (its first four bytes, big
// endian) begins; 0 when those bytes begin no such frame.
int64_t Mp3FrameBytes(uint32_t header);

// True when the file's first two frames (or its one frame, ending the file)
// are Layer III frames of the same version and rate.
bool StartsWithMp3Frames(TFile& file);

// True when `bytes` hold an MPEG frame sync (eleven set bits) anywhere.
bool HoldsMp3Sync(const uint8_t* bytes, int64_t count);

#pragma once
// The LAME tag: what the LAME encoder (and most MP3 encoders after it) puts
// in an MP3's first frame, an "Info" or "Xing" frame of no sound. It says how
// long the music is and carries a CRC-16 of it, which is the only check an
// MP3 without frame checksums has: libmpg123 decodes a damaged frame as best
// it can and says so only on its own stderr.

#include <cstdint>
#include <optional>

#include "bank/FileSteps.h"

struct TLameTag {
    int64_t FrameOffset = 0;  // where the tag's frame starts (after an ID3v2 tag)
    int64_t FrameBytes = 0;   // that frame's length; the music follows it
    int64_t MusicBytes = 0;   // from the tag's frame to the end of the last frame
    uint16_t MusicCrc = 0;    // of the bytes after the tag's frame, MusicBytes in all
};

// The tag of an MP3 file whose first frame holds one whose own CRC is right;
// nothing when there is none (lame -t, or lame below 32 kHz, writes none).
std::optional<TLameTag> ReadLameTag(TFile& file);

// Whether the music the tag describes is all in the file (a file cut short
// is not) and whether its CRC is the tag's.
enum class TLameMusic { Whole, CutShort, Damaged };
TLameMusic CheckLameMusic(TFile& file, const TLameTag& tag);

#pragma once
// Samples written out as other sound files, chosen by the output's extension
// and encoded through libsndfile: .flac; .aif, .aiff, .aifc; .caf; .w64;
// .rf64; .au, .snd (16-bit PCM); .ogg, .oga (Vorbis); .mp3; and .opus,
// through libopusenc (OpusFileEncoder.h). Every
// other name, .wav first of all, keeps the bank's own 44-byte WAV header
// followed by the sample's bytes (WaveHeader.h).

#include <cstdint>
#include <string>
#include <vector>

#include "bank/FileSteps.h"

// True when the name's extension (in any case) is one of those above.
bool IsEncodedByExtension(const std::string& path);

// The kinds of file a sample can be written as, by their extensions: "wav"
// first, then those above.
const std::vector<std::string>& WrittenSoundFileKinds();
// The kind a name asks for: its extension in lower case when it is one of
// those above, "wav" otherwise.
std::string SoundFileKindOf(const std::string& path);

// Encodes `size` bytes of 16-bit mono at `offset` of `data`, played at
// `rate`, as the kind of file `kind` names (one of WrittenSoundFileKinds()
// but "wav"), into the empty file `out`; `path` names it in failures. An odd last byte is not a whole sample and is left out. A sample of
// no samples gives a file its format's readers take as empty (a FLAC file
// of 0 frames, an AIFF with an empty sound chunk, ...), or, for .mp3, which
// has no such file, and .opus, is refused with a TWaveError.
void EncodeSoundFile(TFile& data, int64_t offset, int64_t size, int32_t rate, const std::string& kind,
                     const std::string& path, TFile& out, const TProgressFn& progress = {});

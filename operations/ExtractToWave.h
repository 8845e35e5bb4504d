#pragma once

#include <cstdint>
#include <string>

#include "operations/OpenBank.h"
#include "operations/Progress.h"

class TOutputFolder;

// Writes the sample as a WAV file: the 44-byte header, then its bytes (and a
// pad byte after an odd number of them, as RIFF asks); or as
// the kind of sound file the name's extension asks for (.flac, .ogg, ...:
// see SoundFileEncoder.h). The
// output appears under its name only when complete, replacing any old file;
// a device, a FIFO or "-" (standard output) is written in place. The bank's
// own files are refused as the output. One file of a batch names the batch's
// folder (OutputFolder.h). `kind` ("flac", ...: WrittenSoundFileKinds() in
// SoundFileEncoder.h), when given, chooses the kind of file whatever the name
// says, as a stream written to "-" needs.
void ExtractToWave(TOpenSample& sample, const std::string& wavPath, const TOperationProgress& progress = {},
                   TOutputFolder* batch = nullptr, const std::string& kind = {});

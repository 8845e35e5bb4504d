#pragma once
// What the help says of the sound files a command reads and writes: every
// kind the general audio libraries and our own code take, or WAV alone in a
// build without those libraries (soundfiles/WaveOnlyBuild.h). Macros, so
// that they join the help's other literals into one.

#ifdef SOUNDBANK_WAV_ONLY
#define SOUNDBANK_READ_KINDS "WAV"
#define SOUNDBANK_EXTRACT_SUMMARY "Write sample N to a WAV file."
#define SOUNDBANK_EXTRACT_OUTPUT_HELP "the WAV file to write (replaced if it exists), or - for standard output"
#define SOUNDBANK_TYPE_HELP "write this kind of file whatever OUT's name: wav, the one this build writes"
#else
#define SOUNDBANK_READ_KINDS "WAV, FLAC, Ogg, MP3, ..."
#define SOUNDBANK_EXTRACT_SUMMARY                                                                                  \
    "Write sample N to a sound file: WAV, FLAC, Ogg Vorbis, Opus, MP3, AIFF, CAF, W64, RF64 or AU, by OUT's "     \
    "ending or --type."
#define SOUNDBANK_EXTRACT_OUTPUT_HELP                                                                              \
    "the file to write (replaced if it exists), or - for standard output; a name ending in .flac, .ogg, .opus, "   \
    ".mp3, .aiff, .caf, .w64, .rf64 or .au gets that kind of file, any other a WAV file"
#define SOUNDBANK_TYPE_HELP                                                                                        \
    "write this kind of file whatever OUT's name: wav, flac, ogg, opus, mp3, aiff, caf, w64, rf64 or au (for - "   \
    "above all)"
#endif

#pragma once
// What a build without the general audio libraries (libsndfile, libmpg123,
// libopusenc, libsoxr) says instead of using them: the Windows build, whose
// toolchain has none of them. Such a build reads and writes WAV files with
// our own code (WaveSource.h, WaveHeader.h) and refuses the rest with these
// messages; CMake chooses the WaveOnly*.cpp files in place of the libraries' own.

#include "bank/Message.h"

// A sound file of another kind, read or written.
inline TMessage WaveOnlyMessage()
{
    return {.Kind = TMessageKind::WaveOnlyBuild};
}

// A sound file to be converted to another rate.
inline TMessage NoRateConversionMessage()
{
    return {.Kind = TMessageKind::NoRateConversion};
}

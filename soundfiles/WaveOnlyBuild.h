#pragma once
// What a build without the general audio libraries (libsndfile, libmpg123,
// libopusenc, libsoxr) says instead of using them: the Windows build, whose
// toolchain has none of them. Such a build reads and writes WAV files with
// our own code (WaveSource.h, WaveHeader.h) and refuses the rest by these
// texts; CMake chooses the WaveOnly*.cpp files in place of the libraries' own.

// A sound file of another kind, read or written.
inline constexpr const char* kWaveOnlyText = "This build reads and writes WAV files only";
// A sound file to be converted to another rate.
inline constexpr const char* kNoRateConversionText =
    "This build cannot convert sample rates; convert the file first, or leave out --rate";

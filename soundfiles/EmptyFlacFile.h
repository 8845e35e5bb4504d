#pragma once
// A FLAC file of no sound. libsndfile starts a FLAC stream only with the
// first frame written, so an empty sample would leave a file of 0 bytes,
// which no FLAC reader takes; this is what libFLAC itself writes for no
// input: the marker and a STREAMINFO block of 0 frames.

#include <array>
#include <cstdint>

inline constexpr std::size_t kEmptyFlacFileSize = 42;

// For 16-bit mono at `rate` Hz, which must fit FLAC's 20-bit rate field.
std::array<uint8_t, kEmptyFlacFileSize> EmptyFlacFile(int32_t rate);

#pragma once
// Where Play sends a sample: a complete WAV image in memory (44-byte header,
// then the audio), played once. Returns when the sound has finished. An image
// the output cannot take, or no output at all, plays nothing and reports
// nothing.

#include <cstdint>
#include <vector>

class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    virtual void PlayWaveImage(const std::vector<uint8_t>& image) noexcept = 0;
};

#pragma once
// Plays through another sound output on a worker thread and returns when the
// sound has finished, like the output itself; meanwhile the window goes on
// painting but takes no input (input that arrives is handled afterwards).

#include "SoundOutput.h"

class TBackgroundSoundOutput : public ISoundOutput {
public:
    explicit TBackgroundSoundOutput(ISoundOutput& output) : output_(output) {}

    void PlayWaveImage(const std::vector<uint8_t>& image) noexcept override;

private:
    ISoundOutput& output_;
};

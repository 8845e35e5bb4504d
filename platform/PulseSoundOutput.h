#pragma once
// Plays a sample through the desktop's audio server (PulseAudio, or PipeWire's
// PulseAudio service) with libpulse-simple. Each call connects afresh, plays
// the image once and returns when the sound has finished. Without an audio
// server, or with an image it cannot play, it plays nothing and says nothing.

#include "SoundOutput.h"

class TPulseSoundOutput : public ISoundOutput {
public:
    void PlayWaveImage(const std::vector<uint8_t>& image) noexcept override;
};

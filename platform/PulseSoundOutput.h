#pragma once
// Plays a sample through the desktop's audio server (PulseAudio, or PipeWire's
// PulseAudio service) with libpulse-simple. Each call connects afresh and
// feeds the server a few milliseconds at a time from the sample's stream, so
// that a stop request is seen at once; stopping flushes what the server still
// holds. Without an audio server, or at a rate it refuses, it throws
// TSoundOutputError with the server's reason.

#include "operations/SoundOutput.h"

class TPulseSoundOutput : public ISoundOutput {
public:
    void Play(ISampleStream& sample, TPlaybackControl& control) override;
};

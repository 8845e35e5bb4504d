#pragma once
// Plays a sample through Windows' own audio (waveOut, the wave mapper's
// default device). A few short buffers are kept queued from the sample's
// stream, so that a stop request is seen at once; stopping resets the device,
// dropping what it still holds. Without a sound device, or at a rate it
// refuses, it throws TSoundOutputError with the system's reason.

#include "operations/SoundOutput.h"

class TWaveOutSoundOutput : public ISoundOutput {
public:
    void Play(ISampleStream& sample, TPlaybackControl& control) override;
};

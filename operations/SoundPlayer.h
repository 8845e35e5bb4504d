#pragma once
// Plays one sample at a time while its caller goes on, as the window plays:
// starting a sample first stops the one playing, and a stop is heard at once.

#include <memory>

#include "operations/SoundOutput.h"

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Stops what plays, then plays `sample`; returns once it has begun to
    // sound (or has ended), with the output's failure if it could not start.
    virtual void Start(std::unique_ptr<ISampleStream> sample) = 0;
    // Stops the sound, if one plays, and returns once it is silent.
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
};

// Plays each sample to its end on the caller's thread (bench runs and tests
// that take what was played as soon as Start returns).
class TPlayToTheEnd : public ISoundPlayer {
public:
    explicit TPlayToTheEnd(ISoundOutput& output) : output_(output) {}
    void Start(std::unique_ptr<ISampleStream> sample) override
    {
        TPlaybackControl control;
        output_.Play(*sample, control);
    }
    void Stop() override {}
    bool Playing() const override { return false; }

private:
    ISoundOutput& output_;
};

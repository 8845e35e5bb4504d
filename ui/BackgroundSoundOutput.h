#pragma once
// Plays through another sound output on a worker thread and returns when the
// sound has ended, like the output itself, with the same failures. Meanwhile
// the window goes on painting, is told how far the sound has got, and can stop
// it (see TPlaybackInputGate); other input waits until the sound has ended.

#include <functional>

#include "operations/SoundOutput.h"

class QAbstractButton;
class QWidget;

class TBackgroundSoundOutput : public ISoundOutput {
public:
    // Called on the window's thread: Moved when the sound starts and several
    // times a second while it plays, Ended once it has ended.
    struct TWatcher {
        std::function<void(int64_t played, int64_t size, int32_t rate)> Moved;
        std::function<void()> Ended;
    };

    TBackgroundSoundOutput(ISoundOutput& output, QWidget& window, QAbstractButton& stopButton, TWatcher watcher = {});

    void Play(ISampleStream& sample, TPlaybackControl& control) override;

private:
    ISoundOutput& output_;
    QWidget& window_;
    QAbstractButton& stopButton_;
    TWatcher watcher_;
};

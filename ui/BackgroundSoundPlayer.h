#pragma once
// Plays a sample through a sound output on a thread of its own while the
// window goes on taking input. Start returns once the sound has begun (so a
// missing audio server fails the command that asked for the sound); a
// failure later on, and the end of the sound, are told on the window's
// thread. Whoever owns it stops the sound before any other command.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QObject>

#include "operations/SoundPlayer.h"

class QTimer;

class TBackgroundSoundPlayer : public QObject, public ISoundPlayer {
public:
    // Called on the window's thread: Moved when a sound starts and several
    // times a second while it plays (in bytes of the whole sample, a sound
    // started part-way in counted from the sample's start), Ended once it is
    // silent again (stopped or played out), Failed after Ended when the
    // output gave up part-way.
    struct TWatcher {
        std::function<void(int64_t played, int64_t size, int32_t rate)> Moved;
        std::function<void()> Ended;
        std::function<void(std::exception_ptr failure)> Failed;
    };

    TBackgroundSoundPlayer(ISoundOutput& output, TWatcher watcher);
    ~TBackgroundSoundPlayer() override;  // stops the sound

    void Start(std::unique_ptr<ISampleStream> sample) override;
    void Stop() override;
    bool Playing() const override { return run_ != nullptr; }

private:
    // One sound, from Start until it has been joined.
    struct TRun {
        std::unique_ptr<ISampleStream> Sample;
        TPlaybackControl Control;
        std::thread Thread;
        std::mutex Lock;
        std::condition_variable Changed;
        bool Sounding = false;  // under Lock
        bool Finished = false;  // under Lock
        std::exception_ptr Failure;  // set before Finished
    };

    // The end of the sound `generation`, unless it was stopped meanwhile.
    void Finished(unsigned generation);
    // Joins the thread and forgets the sound; returns its failure.
    std::exception_ptr Forget();
    void ReportMoved();

    ISoundOutput& output_;
    TWatcher watcher_;
    std::unique_ptr<TRun> run_;
    unsigned generation_ = 0;
    QTimer* const feedback_;
};

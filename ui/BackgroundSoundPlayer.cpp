#include "ui/BackgroundSoundPlayer.h"

#include <chrono>
#include <system_error>

#include <QMetaObject>
#include <QTimer>

namespace {

// Often enough for a clock in whole seconds to move on time.
constexpr int kFeedbackMs = 100;
// An output that never says it has begun is waited for no longer than this;
// the sound then goes on in the background all the same.
constexpr auto kLongestStart = std::chrono::seconds(3);

}  // namespace

TBackgroundSoundPlayer::TBackgroundSoundPlayer(ISoundOutput& output, TWatcher watcher)
    : output_(output), watcher_(std::move(watcher)), feedback_(new QTimer(this))
{
    feedback_->setInterval(kFeedbackMs);
    connect(feedback_, &QTimer::timeout, this, &TBackgroundSoundPlayer::ReportMoved);
}

TBackgroundSoundPlayer::~TBackgroundSoundPlayer()
{
    // A thread left running would end the program.
    if (run_) {
        run_->Control.RequestStop();
        Forget();
    }
}

void TBackgroundSoundPlayer::Start(std::unique_ptr<ISampleStream> sample)
{
    Stop();
    auto run = std::make_unique<TRun>();
    run->Sample = std::move(sample);
    TRun& playing = *run;
    playing.Control.OnPlayed = [&playing](int64_t) {
        const std::lock_guard held(playing.Lock);
        if (!playing.Sounding) {
            playing.Sounding = true;
            playing.Changed.notify_all();
        }
    };
    const unsigned generation = ++generation_;
    try {
        playing.Thread = std::thread([this, &playing, generation] {
            try {
                output_.Play(*playing.Sample, playing.Control);
            } catch (...) {
                playing.Failure = std::current_exception();
            }
            {
                const std::lock_guard held(playing.Lock);
                playing.Finished = true;
            }
            playing.Changed.notify_all();
            QMetaObject::invokeMethod(this, [this, generation] { Finished(generation); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: play to the end on this one.
        output_.Play(*playing.Sample, playing.Control);
        return;
    }
    run_ = std::move(run);

    bool finished = false;
    {
        std::unique_lock held(playing.Lock);
        playing.Changed.wait_for(held, kLongestStart, [&] { return playing.Sounding || playing.Finished; });
        finished = playing.Finished;
    }
    if (finished) {
        // Played out already, or never began: the command that asked is told.
        if (const std::exception_ptr failure = Forget())
            std::rethrow_exception(failure);
        return;
    }
    ReportMoved();
    feedback_->start();
}

void TBackgroundSoundPlayer::Stop()
{
    if (!run_)
        return;
    run_->Control.RequestStop();
    Forget();  // a failure after a stop was asked for is of no interest
    if (watcher_.Ended)
        watcher_.Ended();
}

void TBackgroundSoundPlayer::Finished(unsigned generation)
{
    if (!run_ || generation != generation_)
        return;
    const std::exception_ptr failure = Forget();
    if (watcher_.Ended)
        watcher_.Ended();
    if (failure && watcher_.Failed)
        watcher_.Failed(failure);
}

std::exception_ptr TBackgroundSoundPlayer::Forget()
{
    feedback_->stop();
    const std::unique_ptr<TRun> run = std::move(run_);
    ++generation_;
    if (run->Thread.joinable())
        run->Thread.join();
    return run->Failure;
}

void TBackgroundSoundPlayer::ReportMoved()
{
    // In the whole sample's terms, where it was started part-way in.
    if (!run_ || !watcher_.Moved)
        return;
    const ISampleStream& sample = *run_->Sample;
    watcher_.Moved(sample.StartsAt() + run_->Control.Played(), sample.StartsAt() + sample.Size(), sample.SampleRate());
}

#include "ui/BackgroundSoundOutput.h"

#include <exception>
#include <system_error>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include "ui/OnScopeExit.h"
#include "ui/PlaybackInputGate.h"

namespace {

// Often enough for a clock in whole seconds to move on time.
constexpr int kFeedbackMs = 100;

}  // namespace

TBackgroundSoundOutput::TBackgroundSoundOutput(ISoundOutput& output, QWidget& window, QAbstractButton& stopButton,
                                               TWatcher watcher)
    : output_(output), window_(window), stopButton_(stopButton), watcher_(std::move(watcher))
{
}

void TBackgroundSoundOutput::Play(ISampleStream& sample, TPlaybackControl& control)
{
    QEventLoop waiting;
    std::exception_ptr failure;
    std::thread player;
    try {
        player = std::thread([this, &sample, &control, &waiting, &failure] {
            try {
                output_.Play(sample, control);
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued, so it also ends the loop if the sound finishes before exec() starts.
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        output_.Play(sample, control);  // no thread to be had: play on this one
        return;
    }

    const auto moved = [&] {
        if (watcher_.Moved)
            watcher_.Moved(control.Played(), sample.Size(), sample.SampleRate());
    };
    QTimer feedback;
    QObject::connect(&feedback, &QTimer::timeout, moved);
    {
        TPlaybackInputGate gate(window_, stopButton_, [&control] { control.RequestStop(); });
        // On every way out, or a thread left running would end the program.
        // The loop also ends when the application quits: the sound stops then.
        const TOnScopeExit stop([&] {
            control.RequestStop();
            player.join();
            feedback.stop();
            if (watcher_.Ended)
                watcher_.Ended();
        });
        moved();
        feedback.start(kFeedbackMs);
        waiting.exec();
    }  // input held back meanwhile goes on now
    if (failure)
        std::rethrow_exception(failure);
}

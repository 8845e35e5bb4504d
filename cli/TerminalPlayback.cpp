#include "cli/TerminalPlayback.h"
#include "cli/Notes.h"

#include <atomic>
#include <iostream>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/UsageError.h"
#include "operations/PlayPosition.h"
#include "system/NativeProcess.h"

namespace {

std::atomic<TPlaybackControl*> gPlaying{nullptr};
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<TPlaybackControl*>::is_always_lock_free);

void StopOnInterrupt()
{
    gInterrupted.store(true);
    if (TPlaybackControl* control = gPlaying.load())
        control->RequestStop();
}

// Ctrl+C (SIGINT, or the console's Ctrl+C event) stops `control` for as long as this lives, then does
// what it did before.
class TStopOnInterrupt {
public:
    explicit TStopOnInterrupt(TPlaybackControl& control)
    {
        gInterrupted.store(false);
        gPlaying.store(&control);
        Native::CatchInterrupt(StopOnInterrupt);
    }
    ~TStopOnInterrupt()
    {
        Native::RestoreInterrupt();
        gPlaying.store(nullptr);
    }
    TStopOnInterrupt(const TStopOnInterrupt&) = delete;
    TStopOnInterrupt& operator=(const TStopOnInterrupt&) = delete;

    bool Interrupted() const { return gInterrupted.load(); }

};

// One line that is redrawn in place and blanked when it goes.
class TStatusLine {
public:
    TStatusLine(std::ostream& out, bool visible) : out_(out), visible_(visible) {}
    ~TStatusLine()
    {
        if (!shown_.empty())
            out_ << '\r' << std::string(shown_.size(), ' ') << '\r' << std::flush;
    }
    TStatusLine(const TStatusLine&) = delete;
    TStatusLine& operator=(const TStatusLine&) = delete;

    void Show(std::string text)
    {
        if (!visible_ || text == shown_)
            return;
        // Padded to cover a longer line drawn before.
        std::string line = text;
        if (line.size() < shown_.size())
            line.append(shown_.size() - line.size(), ' ');
        out_ << '\r' << line << std::flush;
        shown_ = std::move(text);
    }

private:
    std::ostream& out_;
    bool visible_;
    std::string shown_;
};

}  // namespace

int PlayUntilInterrupted(ISampleStream& sample, ISoundOutput& sound, std::ostream& out, bool onTerminal)
{
    TPlaybackControl control;
    TStatusLine line(out, onTerminal);
    const int64_t size = sample.Size();
    const int32_t rate = sample.SampleRate();
    control.OnPlayed = [&](int64_t played) { line.Show(PlayPositionText(played, size, rate)); };
    TStopOnInterrupt interrupt(control);
    if (size > 0)
        line.Show(PlayPositionText(0, size, rate));
    sound.Play(sample, control);
    return interrupt.Interrupted() ? ExitStatus::Interrupted : ExitStatus::Success;
}

int PlayUntilInterrupted(ISampleStream& sample, ISoundOutput& sound)
{
    return PlayUntilInterrupted(sample, sound, std::cerr,
                                Native::IsTerminal(Native::TStandardStream::Error) && !NotesSilenced());
}

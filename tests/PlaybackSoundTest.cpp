// Playback as a user meets it, heard through a real audio server (run through
// tools/with-pulseaudio.sh): the window's Play button and its stops, and
// `soundbank play` with Ctrl+C. What the null sink plays is recorded and
// measured.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "AudioTestSupport.h"
#include "ChildProcess.h"
#include "EventuallyTrue.h"
#include "FakePorts.h"
#include "platform/PulseSoundOutput.h"
#include "ui/ErrorBox.h"
#include "ui/derizadidi.h"

using namespace std::chrono_literals;

namespace {

// The stop takes effect within this long, and what was heard ends as long after it.
constexpr double kStopSlack = 0.100;
constexpr int32_t kRate = 22050;

class TCapturedErrorBox : public IErrorBox {
public:
    std::vector<QString> Texts;
    void ShowError(const QString&, const QString& text, const QString&) override { Texts.push_back(text); }
};

double Seconds(TClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

class PlaybackSoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingAudioTools(); !missing.empty())
            GTEST_SKIP() << "no audio server to play through: " << missing;
        // Sample 1 is short, sample 2 far longer than any test lets it play.
        WriteBank(bank_, {ToneAudio(600, 0.4, kRate), ToneAudio(900, 6.0, kRate)}, kRate);
        recording_.emplace(dir_ / "capture.wav");
        ASSERT_TRUE(recording_->Recording())
            << "parec cannot record nullsink.monitor: run this test through tools/with-pulseaudio.sh";
    }

    std::vector<TSound> StopRecording()
    {
        const TRecording recording = recording_->Stop();
        return FindSounds(recording, kLoudThreshold);
    }

    TTempDir dir_;
    const std::string bank_ = dir_ / "bank.raw";
    std::optional<TSinkRecording> recording_;
};

TEST_F(PlaybackSoundTest, TheWindowPlaysASampleWholeAndASecondClickOrClosingStopsIt)
{
    TScriptedDialogs dialogs;
    TPulseSoundOutput sound;
    TCapturedErrorBox errors;
    TMainForm form(dialogs, sound, errors);
    form.show();
    dialogs.Answers.push_back(bank_);
    QTest::mouseClick(form.LoadButton, Qt::LeftButton);
    const auto selectRow = [&](int row) { form.SampleList->selectRow(row); };

    const auto playing = [&] { return form.PlayButton->text() != "&Play"; };

    // Whole: Play returns as the sound begins, and the button reads Play again at its end.
    selectRow(0);
    QTest::mouseClick(form.PlayButton, Qt::LeftButton);
    EXPECT_TRUE(playing());
    ASSERT_EVENTUALLY(!playing(), 10000);
    QTest::qWait(300);

    // Stopped by a second click on Play, now Stop.
    selectRow(1);
    constexpr double kClickAfter = 0.8;
    const TClock::time_point played = TClock::now();
    QTest::mouseClick(form.PlayButton, Qt::LeftButton);
    QTest::qWait(int(kClickAfter * 1000));
    const TClock::time_point clicked = TClock::now();
    // As long as the sound ran: 0.8 s, or more when a loaded machine's event loop came back later.
    const double clickedAfter = Seconds(clicked - played);
    QTest::mouseClick(form.PlayButton, Qt::LeftButton);
    const double clickToStopped = Seconds(TClock::now() - clicked);
    EXPECT_FALSE(playing());
    QTest::qWait(500);  // a second play, had the click queued one, would start now

    // Stopped by closing the window, which closes at once.
    constexpr double kCloseAfter = 0.6;
    const TClock::time_point playedAgain = TClock::now();
    QTest::mouseClick(form.PlayButton, Qt::LeftButton);
    QTest::qWait(int(kCloseAfter * 1000));
    const TClock::time_point closed = TClock::now();
    const double closedAfter = Seconds(closed - playedAgain);
    form.close();
    const double closeToStopped = Seconds(TClock::now() - closed);
    const std::vector<TSound> sounds = StopRecording();

    EXPECT_TRUE(errors.Texts.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_LT(clickToStopped, kStopSlack);
    EXPECT_LT(closeToStopped, 0.5);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_NEAR(sounds[0].Frequency, 600, 6);
    EXPECT_NEAR(sounds[0].Seconds, 0.4, kDurationTolerance);
    EXPECT_NEAR(sounds[1].Frequency, 900, 9);
    EXPECT_NEAR(sounds[1].Seconds, clickedAfter, kStopSlack);
    EXPECT_NEAR(sounds[2].Seconds, closedAfter, kStopSlack);
    std::printf("[ measured ] whole: %.3f s of 0.4 s; stopped by a click at %.3f s: heard %.3f s, the command "
                "ended %.1f ms after the click; closed at %.3f s: heard %.3f s, ended %.1f ms after the close\n",
                sounds[0].Seconds, clickedAfter, sounds[1].Seconds, clickToStopped * 1000, closedAfter,
                sounds[2].Seconds, closeToStopped * 1000);
}

TEST_F(PlaybackSoundTest, SoundbankPlayStopsOnCtrlCWithStatus130AndShowsThePositionOnlyOnATerminal)
{
    const TRunResult whole = RunProcess(SOUNDBANK_EXECUTABLE, {"play", bank_, "1"});
    EXPECT_EQ(whole.ExitStatus, 0);
    EXPECT_EQ(whole.Err, "");
    std::this_thread::sleep_for(400ms);  // keeps the sounds apart in the recording

    constexpr int kInterruptAfterMs = 700;
#ifdef SOUNDBANK_SANITIZED
    // An instrumented soundbank starts its sound later and checks for leaks
    // on its way out; the plain build holds the tight bounds.
    constexpr double kStartSlack = 0.6, kExitSlack = 0.4;
#else
    constexpr double kStartSlack = 0.3, kExitSlack = kStopSlack;
#endif
    // What starting and ending soundbank costs on this machine now, as a play
    // refused before any sound takes it: the slowness of a loaded machine, which
    // the bounds on the start and the end of each interrupted play allow for
    // on top of their own.
    const auto startAndEnd = [&] {
        const TClock::time_point start = TClock::now();
        EXPECT_EQ(RunProcess(SOUNDBANK_EXECUTABLE, {"play", bank_, "3"}).ExitStatus, 2);
        return SecondsSince(start);
    };
    double costs[3] = {};
    TRunOptions piped;
    piped.InterruptAfterMs = kInterruptAfterMs;
    costs[1] = startAndEnd();
    const TRunResult quiet = RunProcess(SOUNDBANK_EXECUTABLE, {"play", bank_, "2"}, piped);
    EXPECT_EQ(quiet.ExitStatus, 130);
    EXPECT_EQ(quiet.Out, "");
    EXPECT_EQ(quiet.Err, "");  // no position when not on a terminal
    EXPECT_LT(quiet.SecondsToEndAfterInterrupt, kExitSlack + costs[1]);
    std::this_thread::sleep_for(400ms);

    TRunOptions onTerminal = piped;
    onTerminal.StderrOnTerminal = true;
    costs[2] = startAndEnd();
    const TRunResult shown = RunProcess(SOUNDBANK_EXECUTABLE, {"play", bank_, "2"}, onTerminal);
    EXPECT_EQ(shown.ExitStatus, 130);
    EXPECT_NE(shown.Err.find("\r0:00 / 0:06"), std::string::npos) << shown.Err;
    // The last thing written blanks the line and returns to its start.
    ASSERT_FALSE(shown.Err.empty());
    EXPECT_EQ(shown.Err.back(), '\r');
    const std::size_t lastReturn = shown.Err.find_last_of('\r', shown.Err.size() - 2);
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(shown.Err.find_first_not_of(' ', lastReturn + 1), shown.Err.size() - 1);
    const std::vector<TSound> sounds = StopRecording();

    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_NEAR(sounds[0].Seconds, 0.4, kDurationTolerance);
    EXPECT_NEAR(sounds[0].Frequency, 600, 6);
    // The process starts and connects before its sound does. Interrupted at
    // 700 ms, or later when a loaded machine woke the sender late.
    const double interruptedAt[3] = {0, quiet.SecondsToInterrupt, shown.SecondsToInterrupt};
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_NEAR(sounds[k].Frequency, 900, 9);
        EXPECT_LT(sounds[k].Seconds, interruptedAt[k] + kStopSlack + costs[k]);
        EXPECT_GT(sounds[k].Seconds, interruptedAt[k] - kStartSlack - costs[k]);
    }
    std::printf("[ measured ] soundbank play stopped by SIGINT at %d ms: heard %.3f s and %.3f s; exited %.1f ms "
                "and %.1f ms after the signal (a refused play took %.1f ms and %.1f ms)\n",
                kInterruptAfterMs, sounds[1].Seconds, sounds[2].Seconds, quiet.SecondsToEndAfterInterrupt * 1000,
                shown.SecondsToEndAfterInterrupt * 1000, costs[1] * 1000, costs[2] * 1000);
}

}  // namespace

// TPulseSoundOutput against a real audio server: run through
// tools/with-pulseaudio.sh (CTest does), which provides a private PulseAudio
// daemon with a null sink; what the sink plays is recorded with parec and
// checked for pitch and length.

#include "platform/PulseSoundOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "bank/LittleEndian.h"
#include "operations/BankSampleStream.h"
#include "operations/SoundOutputError.h"
#include "support/WaveImageStream.h"

using namespace std::chrono_literals;

namespace {

// A synchronous call cannot end before its sound has had time to play. The
// server may count the last few milliseconds as played a little early; a call
// that skips the drain ends with ~40 ms (the stream's buffer) still to play.
constexpr double kEarlyReturnSlack = 0.020;
// A stop takes effect within this long, and what was heard ends as long after it.
constexpr double kStopSlack = 0.100;
constexpr std::size_t kSampleRateOffset = 24;
constexpr std::size_t kDataSizeOffset = 40;

TBytes WithField(TBytes image, std::size_t offset, int32_t value)
{
    PutLE32(&image[offset], static_cast<uint32_t>(value));
    return image;
}

int32_t BytesFor(double seconds, int32_t rate)
{
    return 2 * static_cast<int32_t>(std::lround(seconds * rate));
}

void PlayImage(ISoundOutput& output, const TBytes& image)
{
    TWaveImageStream stream(image);
    TPlaybackControl control;
    output.Play(stream, control);
}

// Each test records the null sink from before its first sound to after its last.
class PulseSoundOutputRecordedTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingAudioTools(); !missing.empty())
            GTEST_SKIP() << "no audio server to play through: " << missing;
        recording_.emplace(dir_ / "capture.wav");
        ASSERT_TRUE(recording_->Recording())
            << "parec cannot record nullsink.monitor: run this test through tools/with-pulseaudio.sh";
    }

    TRecording StopRecording() { return recording_->Stop(); }

    TTempDir dir_;
    std::optional<TSinkRecording> recording_;
    TPulseSoundOutput output_;
};

struct TToneCase {
    const char* What;
    TBytes Image;
    double Hz;       // expected pitch
    double Seconds;  // expected length
};

TEST_F(PulseSoundOutputRecordedTest, PlaysEachImageOnceAtItsRateForItsLengthAndReturnsWhenDone)
{
    const std::vector<TToneCase> cases = {
        {"880 Hz for 0.6 s at 22050 Hz", ToneImage(880, 0.6, 22050), 880, 0.6},
        {"440 Hz for 0.4 s at 11025 Hz", ToneImage(440, 0.4, 11025), 440, 0.4},
        {"a data size shorter than the audio present",
         WithField(ToneImage(660, 0.6, 22050), kDataSizeOffset, BytesFor(0.3, 22050)), 660, 0.3},
        {"a data size beyond the audio present, and an odd trailing byte",
         [] {
             TBytes image = WithField(ToneImage(1320, 0.3, 22050), kDataSizeOffset,
                                      std::numeric_limits<int32_t>::max());
             image.push_back(0x7F);
             return image;
         }(),
         1320, 0.3},
    };

    std::vector<double> callSeconds;
    std::string printed;
    for (const TToneCase& tone : cases) {
        TCapturedOutput output;
        const auto start = TClock::now();
        PlayImage(output_, tone.Image);
        callSeconds.push_back(SecondsSince(start));
        printed += output.Text();
        std::this_thread::sleep_for(300ms);  // keeps the sounds apart in the recording
    }
    const TRecording recording = StopRecording();

    EXPECT_EQ(printed, "");
    ASSERT_EQ(recording.Channels, 1);
    ASSERT_EQ(recording.BitsPerSample, 16);
    const std::vector<TSound> sounds = FindSounds(recording, kLoudThreshold);
    ASSERT_EQ(sounds.size(), cases.size()) << "recorded " << recording.Seconds() << " s";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].What);
        EXPECT_NEAR(sounds[k].Frequency, cases[k].Hz, cases[k].Hz * 0.01);
        EXPECT_NEAR(sounds[k].Seconds, cases[k].Seconds, kDurationTolerance);
        // Synchronous: the call lasts as long as the sound.
        EXPECT_GE(callSeconds[k], cases[k].Seconds - kEarlyReturnSlack);
        std::printf("[ measured ] %s: heard %.0f Hz for %.3f s at %.3f s into the recording; the call took %.3f s\n",
                    cases[k].What, sounds[k].Frequency, sounds[k].Seconds, sounds[k].StartSeconds, callSeconds[k]);
    }
}

TEST_F(PulseSoundOutputRecordedTest, StreamsASampleFromTheDataFileWholeAndReportsHowFarItGot)
{
    // Several read blocks long, between two other samples.
    const std::string bank = dir_ / "bank.raw";
    const TBytes tone = ToneAudio(550, 1.5, 44100);
    WriteBank(bank, {ToneAudio(300, 0.5, 44100), tone, ToneAudio(900, 0.5, 44100)}, 44100);
    TBankSampleStream stream(OpenSample(bank, 1));
    TPlaybackControl control;
    std::vector<int64_t> reports;
    control.OnPlayed = [&](int64_t played) { reports.push_back(played); };
    output_.Play(stream, control);
    const TRecording recording = StopRecording();

    const std::vector<TSound> sounds = FindSounds(recording, kLoudThreshold);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(sounds[0].Frequency, 550, 6);
    EXPECT_NEAR(sounds[0].Seconds, 1.5, kDurationTolerance);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), static_cast<int64_t>(tone.size()));
    EXPECT_EQ(control.Played(), static_cast<int64_t>(tone.size()));
}

TEST_F(PulseSoundOutputRecordedTest, AStopEndsTheSoundAtOnceAndDropsWhatWasQueued)
{
    const double stopAfter[] = {0.3, 1.0};
    std::vector<double> stoppingSeconds;
    // When each stop came: as asked, or later when a loaded machine woke the stopper late.
    std::vector<double> stoppedAfter;
    for (const double seconds : stopAfter) {
        const TBytes image = ToneImage(740, 4.0, 22050);
        TWaveImageStream stream(image);
        TPlaybackControl control;
        TClock::time_point stoppedAt;
        const TClock::time_point playing = TClock::now();
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            stoppedAt = TClock::now();
            control.RequestStop();
        });
        output_.Play(stream, control);
        const auto returnedAt = TClock::now();
        stopper.join();
        stoppingSeconds.push_back(std::chrono::duration<double>(returnedAt - stoppedAt).count());
        stoppedAfter.push_back(std::chrono::duration<double>(stoppedAt - playing).count());
        EXPECT_LT(control.Played(), BytesFor(stoppedAfter.back() + kStopSlack, 22050));
        std::this_thread::sleep_for(500ms);
    }
    const TRecording recording = StopRecording();

    // Each sound lasts as long as it ran before its stop, then silence: the
    // next sound in the recording is the next play.
    const std::vector<TSound> sounds = FindSounds(recording, kLoudThreshold);
    ASSERT_EQ(sounds.size(), std::size(stopAfter)) << "recorded " << recording.Seconds() << " s";
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        SCOPED_TRACE(stopAfter[k]);
        EXPECT_NEAR(sounds[k].Frequency, 740, 8);
        EXPECT_NEAR(sounds[k].Seconds, stoppedAfter[k], kStopSlack);
        EXPECT_LT(stoppingSeconds[k], kStopSlack);
        std::printf("[ measured ] stopped after %.1f s: heard for %.3f s; the call returned %.1f ms after the stop\n",
                    stopAfter[k], sounds[k].Seconds, stoppingSeconds[k] * 1000);
    }
}

TEST_F(PulseSoundOutputRecordedTest, SamplesWithoutAWholeFrameGiveSilenceAndRatesItRefusesAreReported)
{
    const TBytes tone = ToneImage(880, 0.3, 22050);
    struct TCase {
        const char* What;
        TBytes Image;
        const char* Failure;  // nullptr: plays nothing, successfully
    };
    const std::vector<TCase> cases = {
        {"an empty image", {}, nullptr},
        {"a header cut short", TBytes(tone.begin(), tone.begin() + 43), nullptr},
        {"a header and no audio", ToneImage(880, 0, 22050), nullptr},
        {"a header promising audio that is not there", WithField(ToneImage(880, 0, 22050), kDataSizeOffset, 1000),
         nullptr},
        {"a single byte of audio", WithField(TBytes(tone.begin(), tone.begin() + 45), kDataSizeOffset, 1), nullptr},
        {"a negative data size", WithField(tone, kDataSizeOffset, -2), nullptr},
        {"no audio at rate 0", WithField(ToneImage(880, 0, 22050), kSampleRateOffset, 0), nullptr},
        {"rate 0", WithField(tone, kSampleRateOffset, 0), "No sound output: the audio server cannot play at 0 Hz"},
        {"a negative rate", WithField(tone, kSampleRateOffset, -22050),
         "No sound output: the audio server cannot play at -22050 Hz"},
        {"a rate above any the server takes", WithField(tone, kSampleRateOffset, std::numeric_limits<int32_t>::max()),
         "No sound output: the audio server cannot play at 2147483647 Hz"},
    };

    // Tones before and after show the recording covers every call: anything
    // played in between would be a third sound.
    PlayImage(output_, ToneImage(500, 0.2, 22050));
    std::this_thread::sleep_for(300ms);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TCapturedOutput output;
        std::string failure;
        try {
            PlayImage(output_, c.Image);
        } catch (const TSoundOutputError& error) {
            failure = error.what();
        }
        EXPECT_EQ(output.Text(), "");
        EXPECT_EQ(failure, c.Failure ? c.Failure : "");
    }
    std::this_thread::sleep_for(300ms);
    PlayImage(output_, ToneImage(1000, 0.2, 22050));
    const TRecording recording = StopRecording();

    const std::vector<TSound> sounds = FindSounds(recording, kLoudThreshold);
    ASSERT_EQ(sounds.size(), 2u) << "recorded " << recording.Seconds() << " s";
    EXPECT_NEAR(sounds[0].Frequency, 500, 5);
    EXPECT_NEAR(sounds[1].Frequency, 1000, 10);
}

TEST(PulseSoundOutputTest, WithoutAnAudioServerFailsPromptlyWithTheReasonAndPrintsNothing)
{
    TTempDir empty;
    TScopedEnv runtime("XDG_RUNTIME_DIR", empty.Path());
    // An explicit server also rules out starting a daemon on demand.
    TScopedEnv server("PULSE_SERVER", "unix:" + (empty / "native"));

    TPulseSoundOutput sound;
    TCapturedOutput output;
    const auto start = TClock::now();
    std::string failure;
    try {
        PlayImage(sound, ToneImage(880, 0.6, 22050));
    } catch (const TSoundOutputError& error) {
        failure = error.what();
    }
    const double seconds = SecondsSince(start);
    // A sample of no bytes needs no server.
    EXPECT_NO_THROW(PlayImage(sound, ToneImage(880, 0, 22050)));

    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(failure, "No sound output: Connection refused");
    // Far beyond the ~1 ms a refused connection takes: only catches a hang.
    EXPECT_LT(seconds, 2.0);
}

}  // namespace

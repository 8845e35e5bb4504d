// TPulseSoundOutput against a real audio server: run through
// tools/with-pulseaudio.sh (CTest does), which provides a private PulseAudio
// daemon with a null sink; what the sink plays is recorded with parec and
// checked for pitch and length.

#include "PulseSoundOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LittleEndian.h"
#include "NullSinkRecorder.h"
#include "RecordedSound.h"
#include "TestFiles.h"

using namespace std::chrono_literals;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int16_t kToneAmplitude = 12000;
// Well above the resampler's ringing around a tone, well below the tone.
constexpr int kLoudThreshold = kToneAmplitude / 6;
// The recording loses 10 to 15 ms around each sound.
constexpr double kDurationTolerance = 0.030;
// A synchronous call cannot end before its sound has had time to play. The
// server may count the last few milliseconds as played a little early; a call
// that skips the drain ends with ~40 ms (the stream's buffer) still to play.
constexpr double kEarlyReturnSlack = 0.020;
constexpr std::size_t kSampleRateOffset = 24;
constexpr std::size_t kDataSizeOffset = 40;

TBytes ToneImage(double hz, double seconds, int32_t rate)
{
    std::vector<int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(kToneAmplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return CanonicalWav(Pcm16(samples), rate);
}

TBytes WithField(TBytes image, std::size_t offset, int32_t value)
{
    PutLE32(&image[offset], static_cast<uint32_t>(value));
    return image;
}

int32_t BytesFor(double seconds, int32_t rate)
{
    return 2 * static_cast<int32_t>(std::lround(seconds * rate));
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::string MissingAudioTools()
{
    std::string missing;
    for (const char* program : {"pulseaudio", "parec"})
        if (!OnPath(program))
            missing += std::string(missing.empty() ? "" : ", ") + program;
    return missing.empty() ? "" : "not installed: " + missing + " (packages pulseaudio, pulseaudio-utils)";
}

// Sets an environment variable for one scope.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Collects everything this process writes to stdout and stderr (libraries
// included, as they write to the file descriptors) until Text().
class TCapturedOutput {
public:
    TCapturedOutput()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (!file_)
            throw std::runtime_error("cannot create a file for captured output");
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDOUT_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~TCapturedOutput()
    {
        Restore();
        std::fclose(file_);
    }
    TCapturedOutput(const TCapturedOutput&) = delete;
    TCapturedOutput& operator=(const TCapturedOutput&) = delete;

    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }

private:
    void Restore()
    {
        if (savedOut_ < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
        savedOut_ = savedErr_ = -1;
    }

    std::FILE* file_ = nullptr;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Each test records the null sink from before its first sound to after its last.
class PulseSoundOutputRecordedTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingAudioTools(); !missing.empty())
            GTEST_SKIP() << "no audio server to play through: " << missing;
        recorder_.emplace(dir_ / "capture.wav");
        // A sink that has been idle starts the first sound of a new stream
        // 1 to 2 s late unless a low-latency client has been attached ~2 s.
        std::this_thread::sleep_for(2500ms);
        ASSERT_TRUE(recorder_->Recording())
            << "parec cannot record nullsink.monitor: run this test through tools/with-pulseaudio.sh";
    }

    TRecording StopRecording()
    {
        std::this_thread::sleep_for(300ms);  // the recorder's own latency
        recorder_->Stop();
        return ReadRecording(dir_ / "capture.wav");
    }

    TTempDir dir_;
    std::optional<TNullSinkRecorder> recorder_;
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
        output_.PlayWaveImage(tone.Image);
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

TEST_F(PulseSoundOutputRecordedTest, ImagesItCannotPlayGiveSilenceAndNoMessages)
{
    const TBytes tone = ToneImage(880, 0.3, 22050);
    const std::vector<std::pair<const char*, TBytes>> cases = {
        {"an empty image", {}},
        {"a header cut short", TBytes(tone.begin(), tone.begin() + 43)},
        {"a header and no audio", ToneImage(880, 0, 22050)},
        {"a header promising audio that is not there", WithField(ToneImage(880, 0, 22050), kDataSizeOffset, 1000)},
        {"a single byte of audio", WithField(TBytes(tone.begin(), tone.begin() + 45), kDataSizeOffset, 1)},
        {"a negative data size", WithField(tone, kDataSizeOffset, -2)},
        {"rate 0", WithField(tone, kSampleRateOffset, 0)},
        {"a negative rate", WithField(tone, kSampleRateOffset, -22050)},
        {"a rate above any the server takes", WithField(tone, kSampleRateOffset, std::numeric_limits<int32_t>::max())},
    };

    // Tones before and after show the recording covers every call: anything
    // played in between would be a third sound.
    output_.PlayWaveImage(ToneImage(500, 0.2, 22050));
    std::this_thread::sleep_for(300ms);
    for (const auto& [what, image] : cases) {
        SCOPED_TRACE(what);
        TCapturedOutput output;
        output_.PlayWaveImage(image);
        EXPECT_EQ(output.Text(), "");
    }
    std::this_thread::sleep_for(300ms);
    output_.PlayWaveImage(ToneImage(1000, 0.2, 22050));
    const TRecording recording = StopRecording();

    const std::vector<TSound> sounds = FindSounds(recording, kLoudThreshold);
    ASSERT_EQ(sounds.size(), 2u) << "recorded " << recording.Seconds() << " s";
    EXPECT_NEAR(sounds[0].Frequency, 500, 5);
    EXPECT_NEAR(sounds[1].Frequency, 1000, 10);
}

TEST(PulseSoundOutputTest, WithoutAnAudioServerReturnsPromptlyAndSaysNothing)
{
    TTempDir empty;
    TScopedEnv runtime("XDG_RUNTIME_DIR", empty.Path());
    // An explicit server also rules out starting a daemon on demand.
    TScopedEnv server("PULSE_SERVER", "unix:" + (empty / "native"));

    TCapturedOutput output;
    const auto start = TClock::now();
    TPulseSoundOutput().PlayWaveImage(ToneImage(880, 0.6, 22050));
    const double seconds = SecondsSince(start);

    EXPECT_EQ(output.Text(), "");
    // Far beyond the ~1 ms a refused connection takes: only catches a hang.
    EXPECT_LT(seconds, 2.0);
}

}  // namespace

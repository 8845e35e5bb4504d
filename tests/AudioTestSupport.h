#pragma once
// Shared by the tests that play through a real audio server (run through
// tools/with-pulseaudio.sh): tones to play, the null sink's recording, and
// ways to see that nothing was printed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "NullSinkRecorder.h"
#include "RecordedSound.h"
#include "TestFiles.h"

inline constexpr int16_t kToneAmplitude = 12000;
// Well above the resampler's ringing around a tone, well below the tone.
inline constexpr int kLoudThreshold = kToneAmplitude / 6;
// The recording loses 10 to 15 ms around each sound.
inline constexpr double kDurationTolerance = 0.030;

using TClock = std::chrono::steady_clock;

TBytes ToneAudio(double hz, double seconds, int32_t rate);
TBytes ToneImage(double hz, double seconds, int32_t rate);
double SecondsSince(TClock::time_point start);

// Empty when pulseaudio and parec are installed, else what is missing.
std::string MissingAudioTools();

// Records the null sink from construction (after the ~2 s that a sink needs
// to start a new stream's sound on time) until Stop(), which waits until the
// recording has caught up with the moment it was called.
class TSinkRecording {
public:
    explicit TSinkRecording(const std::string& wavPath);
    bool Recording() { return recorder_.Recording(); }
    TRecording Stop();

private:
    double RecordedSeconds() const;

    std::string path_;
    TNullSinkRecorder recorder_;
    TClock::time_point startedAt_;
    double recordedAtStart_ = 0;
};

// Sets an environment variable for one scope.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value);
    ~TScopedEnv();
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
    TCapturedOutput();
    ~TCapturedOutput();
    TCapturedOutput(const TCapturedOutput&) = delete;
    TCapturedOutput& operator=(const TCapturedOutput&) = delete;
    std::string Text();

private:
    void Restore();
    std::FILE* file_ = nullptr;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

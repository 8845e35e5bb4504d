#include "AudioTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TBytes ToneAudio(double hz, double seconds, int32_t rate)
{
    std::vector<int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(kToneAmplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return Pcm16(samples);
}

TBytes ToneImage(double hz, double seconds, int32_t rate)
{
    return CanonicalWav(ToneAudio(hz, seconds, rate), rate);
}

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

namespace {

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

}  // namespace

std::string MissingAudioTools()
{
    std::string missing;
    for (const char* program : {"pulseaudio", "parec"})
        if (!OnPath(program))
            missing += std::string(missing.empty() ? "" : ", ") + program;
    return missing.empty() ? "" : "not installed: " + missing + " (packages pulseaudio, pulseaudio-utils)";
}

TSinkRecording::TSinkRecording(const std::string& wavPath) : path_(wavPath), recorder_(wavPath)
{
    // A sink that has been idle starts the first sound of a new stream 1 to 2 s
    // late unless a low-latency client has been attached ~2 s.
    std::this_thread::sleep_for(2500ms);
    startedAt_ = TClock::now();
    recordedAtStart_ = RecordedSeconds();
}

double TSinkRecording::RecordedSeconds() const
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path_, error);
    return error ? 0.0 : static_cast<double>(bytes) / (2.0 * TNullSinkRecorder::kRate);
}

TRecording TSinkRecording::Stop()
{
    // The sink plays in real time: the recording is whole up to now once it has
    // grown by as long as has passed since it started, however far a loaded
    // machine let parec fall behind (within a minute).
    const double due = recordedAtStart_ + SecondsSince(startedAt_);
    std::this_thread::sleep_for(300ms);  // the recorder's own latency
    for (int k = 0; k < 6000 && RecordedSeconds() < due; ++k)
        std::this_thread::sleep_for(10ms);
    recorder_.Stop();
    return ReadRecording(path_);
}

TScopedEnv::TScopedEnv(const char* name, const std::string& value) : name_(name)
{
    if (const char* old = std::getenv(name))
        old_ = old;
    ::setenv(name, value.c_str(), 1);
}

TScopedEnv::~TScopedEnv()
{
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

TCapturedOutput::TCapturedOutput()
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

TCapturedOutput::~TCapturedOutput()
{
    Restore();
    std::fclose(file_);
}

std::string TCapturedOutput::Text()
{
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

void TCapturedOutput::Restore()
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

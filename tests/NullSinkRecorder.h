#pragma once
// Records what the test audio server's null sink plays ("nullsink.monitor", as
// set up by tools/with-pulseaudio.sh) into a WAV file of 16-bit mono audio,
// through parec running beside the test.

#include <string>
#include <sys/types.h>

class TNullSinkRecorder {
public:
    static constexpr int kRate = 22050;

    // Starts recording; Recording() tells whether parec is still at it.
    explicit TNullSinkRecorder(const std::string& wavPath);
    ~TNullSinkRecorder();
    TNullSinkRecorder(const TNullSinkRecorder&) = delete;
    TNullSinkRecorder& operator=(const TNullSinkRecorder&) = delete;

    bool Recording();
    // Lets parec finish the WAV file (SIGINT) and waits for it.
    void Stop();

private:
    bool WaitFor(int milliseconds);
    pid_t pid_ = -1;
};

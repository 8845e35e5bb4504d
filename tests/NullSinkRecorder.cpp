/*
 * Runs parec as a child process tracked by pid_, which is positive only until the child is found
 * gone. WaitFor then resets it to -1, which turns Stop and the destructor into no-ops and makes
 * Recording return false.
 */
#include "NullSinkRecorder.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "ChildProcess.h"

TNullSinkRecorder::TNullSinkRecorder(const std::string& wavPath)
{
    const std::string rate = "--rate=" + std::to_string(kRate);
    try {
        pid_ = StartProcess({"parec", "-d", "nullsink.monitor", "--latency-msec=20", rate, "--channels=1",
                             "--format=s16le", "--file-format=wav", wavPath},
                            "/dev/null", "/dev/null");
    } catch (const std::runtime_error&) {
        // A failed start doesn't throw; it shows as Recording() returning false.
        pid_ = -1;
    }
}

TNullSinkRecorder::~TNullSinkRecorder()
{
    // Without this check, kill(-1, SIGKILL) would hit every process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool TNullSinkRecorder::Recording()
{
    return pid_ > 0 && !WaitFor(0);
}

void TNullSinkRecorder::Stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGINT);
    if (!WaitFor(5000)) {
        ::kill(pid_, SIGKILL);
        WaitFor(-1);
    }
}

// True once parec has exited (and been reaped); milliseconds < 0 waits for good.
bool TNullSinkRecorder::WaitFor(int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // WNOHANG returns 0 while parec runs, so WaitFor(0) polls once and returns false.
        const pid_t reaped = ::waitpid(pid_, nullptr, milliseconds < 0 ? 0 : WNOHANG);
        if (reaped == pid_ || reaped < 0) {
            // A reaped pid may be reused, so it must not be signalled again.
            pid_ = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

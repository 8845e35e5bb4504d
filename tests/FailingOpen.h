#pragma once
// Makes one `openat` system call fail with EIO, as a failing disk would, below
// the program's file steps (which FaultInjection.h counts and fails): the
// opens no file step covers, such as those of a folder's flush or of the
// stamps an undo history reads, are failed here too.
//
// The work runs on a thread of its own under a seccomp filter that hands each
// of its `openat` calls to this thread, which lets it run or fails the chosen
// one; the filter ends with that thread, the rest of the process is never
// watched.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "bank/BankError.h"

struct TFailingOpenRun {
    bool Watched = false;  // false where seccomp cannot watch the calls here (then nothing ran)
    std::vector<std::string> Opens;  // the paths the work opened, in order, the failed one among them
    std::string Error;  // what the work raised (CurrentFailureMessage()); empty when nothing
};

namespace FailingOpenDetail {

// A filter that hands every openat of the thread that installs it to a listener, and lets the rest run.
inline int InstallListener()
{
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return static_cast<int>(
        ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

// Answers each openat the listener hands over until `done` is readable: the `failAt`-th fails with EIO.
inline void Answer(int listener, int done, int failAt, std::vector<std::string>& opens)
{
    for (;;) {
        pollfd waits[] = {{listener, POLLIN, 0}, {done, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno == EINTR)
            continue;
        if (!(waits[0].revents & POLLIN))
            return;  // the work has ended
        seccomp_notif call{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0)
            continue;  // the call was interrupted meanwhile
        // The watched thread waits inside the call: its path argument stays readable in this process.
        opens.emplace_back(reinterpret_cast<const char*>(call.data.args[1]));
        seccomp_notif_resp answer{};
        answer.id = call.id;
        if (static_cast<int>(opens.size()) == failAt)
            answer.error = -EIO;
        else
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

}  // namespace FailingOpenDetail

// Runs `work` with its `failAt`-th openat (from 1) failing with EIO; 0 fails none.
inline TFailingOpenRun RunWithFailingOpen(int failAt, const std::function<void()>& work)
{
    TFailingOpenRun run;
    int doneSignal[2];
    if (::pipe(doneSignal) != 0)
        return run;
    std::promise<int> listenerMade;
    std::future<int> listener = listenerMade.get_future();
    std::thread worker([&] {
        const int fd = FailingOpenDetail::InstallListener();
        listenerMade.set_value(fd);
        if (fd >= 0) {
            try {
                work();
            } catch (...) {
                run.Error = CurrentFailureMessage();
            }
        }
        const char end = 0;
        [[maybe_unused]] const ssize_t written = ::write(doneSignal[1], &end, 1);
    });
    const int fd = listener.get();
    run.Watched = fd >= 0;
    if (run.Watched)
        FailingOpenDetail::Answer(fd, doneSignal[0], failAt, run.Opens);
    worker.join();
    if (fd >= 0)
        ::close(fd);
    ::close(doneSignal[0]);
    ::close(doneSignal[1]);
    return run;
}

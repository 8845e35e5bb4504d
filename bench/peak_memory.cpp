// Runs a command as a whole process and reports its peak resident memory, so
// that a script can hold any program to a memory target without a tool that
// a fresh machine may lack.
//
//   peak_memory OUT COMMAND [ARGS...]
//
// The command's standard streams are its own; once it ends, OUT gets one line
//   maxrss_kib=<KiB> status=<exit status, or 128 + signal>
// and peak_memory exits with the command's status.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: peak_memory OUT COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("peak_memory: fork");
        return 2;
    }
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "peak_memory: %s: %s\n", argv[2], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) {
            std::perror("peak_memory: wait4");
            return 2;
        }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 2;
    }
    std::fprintf(out, "maxrss_kib=%ld status=%d\n", usage.ru_maxrss, code);
    std::fclose(out);
    return code;
}

// One way of copying a stretch of a file into a new file behind a 44-byte
// header, as Extract writes a WAV, each a whole process for
// bench/copy_variants.sh to time against `dd` + `sync`:
//
//   copy_variants WAY SOURCE OFFSET COUNT FOLDER OUTPUT
//
// WAY: copy_file_range, sendfile or readwrite, with BLOCK=<bytes per call>
// (default 1 MiB), BEHIND=<bytes> (start the writing out of every so many
// bytes written, as write-behind does; 0 for none, the default) and WAIT=1
// (wait for the stretch two behind the last one started, as a writer that
// bounds its dirty pages does) in the environment. The output is written
// unnamed (O_TMPFILE) in FOLDER, flushed, then named OUTPUT (replacing it)
// and the folder flushed, as Extract does. Exits 1 on any failure.

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t Setting(const char* name, int64_t fallback)
{
    const char* text = std::getenv(name);
    return text ? std::atoll(text) : fallback;
}

[[noreturn]] void Fail(const char* what)
{
    std::perror(what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fputs("usage: copy_variants WAY SOURCE OFFSET COUNT FOLDER OUTPUT\n", stderr);
        return 2;
    }
    const std::string way = argv[1];
    const int64_t offset = std::atoll(argv[3]);
    const int64_t count = std::atoll(argv[4]);
    const int64_t block = Setting("BLOCK", 1 << 20);
    const int64_t behind = Setting("BEHIND", 0);
    const bool wait = Setting("WAIT", 0) != 0;
    const int source = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[5], O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (source < 0 || out < 0)
        Fail("open");
    const char header[44] = {};
    if (::pwrite(out, header, sizeof header, 0) != sizeof header)
        Fail("pwrite");

    const int64_t start = sizeof header;
    int64_t done = 0, startedTo = start;
    std::vector<char> buffer(way == "readwrite" ? static_cast<std::size_t>(block) : 0);
    if (way == "sendfile" && ::lseek(out, start, SEEK_SET) != start)
        Fail("lseek");
    while (done < count) {
        const auto chunk = static_cast<std::size_t>(std::min(count - done, block));
        ssize_t n = -1;
        if (way == "copy_file_range") {
            loff_t in = offset + done, at = start + done;
            n = ::copy_file_range(source, &in, out, &at, chunk, 0);
        } else if (way == "sendfile") {
            off_t in = offset + done;
            n = ::sendfile(out, source, &in, chunk);
        } else if (way == "readwrite") {
            n = ::pread(source, buffer.data(), chunk, offset + done);
            if (n > 0 && ::pwrite(out, buffer.data(), static_cast<std::size_t>(n), start + done) != n)
                Fail("pwrite");
        } else {
            std::fputs("copy_variants: WAY is copy_file_range, sendfile or readwrite\n", stderr);
            return 2;
        }
        if (n <= 0)
            Fail(way.c_str());
        done += n;
        if (behind > 0 && start + done - startedTo >= behind) {
            ::sync_file_range(out, startedTo, start + done - startedTo, SYNC_FILE_RANGE_WRITE);
            if (wait && startedTo - 2 * behind >= start)
                ::sync_file_range(out, startedTo - 2 * behind, behind,
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            startedTo = start + done;
        }
    }
    if (::fsync(out) != 0)
        Fail("fsync");
    ::unlink(argv[6]);
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, argv[6], AT_SYMLINK_FOLLOW) != 0)
        Fail("linkat");
    ::close(out);
    const int folder = ::open(argv[5], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0)
        Fail("fsync of the folder");
    ::close(folder);
    return 0;
}

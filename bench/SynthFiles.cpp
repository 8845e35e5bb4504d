/*
 * Writes benchmark banks and WAV files through a small owner of a file descriptor, and parses
 * sizes such as those a caller may want written. Both writers check their arguments before opening
 * anything, so a rejected call leaves an existing file untouched. A failure during writing throws
 * and closes the descriptor, but the partly written file stays on disk.
 */
#include "SynthFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bank/BankPath.h"
#include "bank/IndexRecord.h"
#include "support/Noise.h"
#include "support/PcmWav.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

class TOutput {
public:
    explicit TOutput(const std::string& path) : path_(path)
    {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0)
            Fail("open");
    }
    ~TOutput()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Write(const uint8_t* bytes, std::size_t count)
    {
        while (count > 0) {
            // A write may take fewer bytes than asked, so the loop moves on by what was taken and
            // tries again; an interrupted call is simply repeated.
            const ssize_t n = ::write(fd_, bytes, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail("write");
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }
    void Close()
    {
        // The member is cleared before closing, so that if Fail throws, the destructor doesn't
        // close the same descriptor again. Closing here instead of in the destructor is what lets
        // a close error be reported.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            Fail("close");
    }

private:
    [[noreturn]] void Fail(const char* what) const
    {
        throw std::runtime_error(std::string(what) + " " + path_ + ": " + std::strerror(errno));
    }
    std::string path_;
    int fd_ = -1;
};

void WriteNoise(TOutput& out, int64_t count)
{
    std::vector<uint8_t> block(kBlockBytes);
    TNoise noise;
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<int64_t>(count, kBlockBytes));
        noise.Fill(block.data(), n);
        out.Write(block.data(), n);
        count -= static_cast<int64_t>(n);
    }
}

}  // namespace

void WriteBenchBank(const std::string& dataPath, int64_t dataBytes, int64_t sampleCount, int32_t sampleRate)
{
    // The upper limit keeps each offset and size within the 32-bit fields of an index record.
    if (dataBytes < 0 || dataBytes > 2147483647 || sampleCount < 0 || (sampleCount == 0 && dataBytes > 0))
        throw std::invalid_argument("a bank holds 0 to 2147483647 bytes in at least one sample");
    TOutput data(dataPath);
    WriteNoise(data, dataBytes);
    data.Close();

    TOutput index(IndexPathOf(dataPath));
    // Rounded down to even: 100 bytes in 3 samples gives 32, 32 and, for the last, 36. With more
    // samples than bytes this is 0 and the last record takes everything.
    const int64_t each = sampleCount > 0 ? (dataBytes / sampleCount) & ~int64_t(1) : 0;
    std::vector<uint8_t> block;
    block.reserve(kBlockBytes);
    int64_t offset = 0;
    for (int64_t k = 0; k < sampleCount; ++k) {
        const int64_t size = k + 1 == sampleCount ? dataBytes - offset : each;
        const TIndexRecord record{static_cast<int32_t>(offset), static_cast<int32_t>(size), sampleRate, 0, 1};
        block.resize(block.size() + kIndexRecordSize);
        EncodeIndexRecord(record, block.data() + block.size() - kIndexRecordSize);
        // Flushes once another record would not fit, so the block stays within its reserved
        // capacity.
        if (block.size() + kIndexRecordSize > kBlockBytes) {
            index.Write(block.data(), block.size());
            block.clear();
        }
        offset += size;
    }
    index.Write(block.data(), block.size());
    index.Close();
}

void WriteBenchWav(const std::string& path, int64_t audioBytes, const TPcmLayout& format)
{
    const uint16_t blockAlign = static_cast<uint16_t>(format.Channels * (format.BitsPerSample / 8));
    // A zero frame size must be refused here, as the next step divides by it.
    if (blockAlign == 0 || format.BitsPerSample % 8 != 0)
        throw std::invalid_argument("unsupported WAV layout");
    // With 6-byte frames, 100 bytes become 96.
    const int64_t dataBytes = audioBytes / blockAlign * blockAlign;
    // The RIFF size is an unsigned 32-bit field that also counts 36 header bytes.
    if (dataBytes > 0xFFFFFFFFll - 36)
        throw std::invalid_argument("WAV too large");

    const auto header = PcmWavHeader(format, static_cast<uint32_t>(dataBytes));

    TOutput out(path);
    out.Write(header.data(), header.size());
    WriteNoise(out, dataBytes);
    out.Close();
}

int64_t ParseByteCount(const std::string& text)
{
    std::size_t used = 0;
    long long value = 0;
    try {
        // Parsing stops at the first character that isn't part of the number, and the rest must be
        // a known unit: "1.5G" leaves ".5G" and is refused. Numbers too large for long long end in
        // the same exception.
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        throw std::invalid_argument("not a byte count: " + text);
    }
    const std::string unit = text.substr(used);
    int shift = 0;
    if (unit == "K" || unit == "KiB")
        shift = 10;
    else if (unit == "M" || unit == "MiB")
        shift = 20;
    else if (unit == "G" || unit == "GiB")
        shift = 30;
    else if (!unit.empty())
        throw std::invalid_argument("not a byte count: " + text);
    if (value < 0)
        throw std::invalid_argument("not a byte count: " + text);
    return static_cast<int64_t>(value) << shift;
}

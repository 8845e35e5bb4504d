#include "cli/CheckedOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bank/BankError.h"

TCheckedOutputBuffer::TCheckedOutputBuffer(int fd) : fd_(fd)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool TCheckedOutputBuffer::Drain()
{
    const char* next = pbase();
    const char* end = pptr();
    // After a failure the rest is dropped: what was lost cannot be made good.
    while (error_ == 0 && next < end) {
        const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
        if (written >= 0)
            next += written;
        else if (errno != EINTR)
            error_ = errno;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

TCheckedOutputBuffer::int_type TCheckedOutputBuffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TCheckedOutputBuffer::sync()
{
    return Drain() ? 0 : -1;
}

std::string OutputFailure(TCheckedOutputBuffer& buffer)
{
    buffer.pubsync();
    const int error = buffer.Error();
    if (error == 0)
        return {};
    const std::string text = error == ENOSPC || error == EDQUOT ? IoErrorText(IoCode::DiskFull) : std::strerror(error);
    return "standard output: " + text;
}

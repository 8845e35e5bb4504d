#include "cli/CheckedOutput.h"

#include "system/NativeFiles.h"

TCheckedOutputBuffer::TCheckedOutputBuffer(Native::THandle output) : fd_(output)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool TCheckedOutputBuffer::Drain()
{
    const char* next = pbase();
    const char* end = pptr();
    // After a failure the rest is dropped: what was lost cannot be made good.
    while (error_ == 0 && next < end) {
        std::size_t written = 0;
        error_ = Native::WriteStream(fd_, next, static_cast<std::size_t>(end - next), written);
        next += written;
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
    return "standard output: " + Native::ErrorText(error);
}

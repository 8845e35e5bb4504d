#include "operations/BankSampleStream.h"

#include <algorithm>

TBankSampleStream::TBankSampleStream(TOpenSample sample, int64_t from)
    : sample_(std::move(sample)),
      from_(std::clamp<int64_t>(from, 0, std::max<int64_t>(sample_.Record.Size, 0)) / 2 * 2),
      left_(sample_.Record.Size - from_)
{
    sample_.Data.Seek(int64_t{sample_.Record.Offset} + from_);
}

std::size_t TBankSampleStream::Read(uint8_t* buffer, std::size_t count)
{
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(count), left_);
    if (n <= 0)
        return 0;
    sample_.Data.ReadExactly(buffer, n);
    left_ -= n;
    return static_cast<std::size_t>(n);
}

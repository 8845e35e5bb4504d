#include "operations/BankSampleStream.h"

#include <algorithm>

TBankSampleStream::TBankSampleStream(TOpenSample sample) : sample_(std::move(sample)), left_(sample_.Record.Size)
{
    sample_.Data.Seek(sample_.Record.Offset);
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

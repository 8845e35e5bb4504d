#include "support/WaveImageStream.h"

#include <algorithm>
#include <cstring>

#include "bank/WaveHeader.h"

TWaveImageStream::TWaveImageStream(const std::vector<uint8_t>& image) : image_(image)
{
    if (image.size() < kWaveHeaderSize)
        return;
    TWaveHeaderBytes bytes;
    std::copy_n(image.begin(), kWaveHeaderSize, bytes.begin());
    const TWaveHeader header = DecodeWaveHeader(bytes);
    rate_ = header.SampleRate;
    size_ = std::clamp<int64_t>(header.DataSize, 0, static_cast<int64_t>(image.size() - kWaveHeaderSize));
}

std::size_t TWaveImageStream::Read(uint8_t* buffer, std::size_t count)
{
    const auto n = static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(count), size_ - read_));
    std::memcpy(buffer, image_.data() + kWaveHeaderSize + read_, n);
    read_ += static_cast<int64_t>(n);
    return n;
}

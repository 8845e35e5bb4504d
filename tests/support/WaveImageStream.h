#pragma once
// A WAV image in memory (the 44-byte header, then the audio, as WaveToStream
// makes it) read as a sample: the header's rate, and as much of the audio its
// data size promises as the image holds. An image too short for a header is
// a sample of no bytes. For tests of the sound output and for benchmarks; the
// product plays a sample from its bank (operations/BankSampleStream.h).

#include <cstdint>
#include <vector>

#include "operations/SoundOutput.h"

class TWaveImageStream : public ISampleStream {
public:
    // The image must outlive the stream.
    explicit TWaveImageStream(const std::vector<uint8_t>& image);

    int32_t SampleRate() const override { return rate_; }
    int64_t Size() const override { return size_; }
    std::size_t Read(uint8_t* buffer, std::size_t count) override;

private:
    const std::vector<uint8_t>& image_;
    int32_t rate_ = 0;
    int64_t size_ = 0;
    int64_t read_ = 0;
};

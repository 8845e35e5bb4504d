#include "support/WaveToStream.h"

#include <algorithm>

#include "bank/WaveHeader.h"

void WaveToStream(TOpenSample& sample, std::vector<uint8_t>& stream)
{
    const TIndexRecord& record = sample.Record;
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(record.Size, record.SampleRate));
    const std::size_t start = stream.size();
    // The pad byte is left zero by resize.
    stream.resize(start + header.size() + static_cast<std::size_t>(record.Size + WavePadBytes(record.Size)));
    std::copy(header.begin(), header.end(), stream.begin() + static_cast<std::ptrdiff_t>(start));
    try {
        sample.Data.Seek(record.Offset);
        sample.Data.ReadExactly(stream.data() + start + header.size(), record.Size);
    } catch (...) {
        stream.resize(start);
        throw;
    }
}

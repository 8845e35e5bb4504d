#include "ExtractToWave.h"

#include "BankLimits.h"
#include "FileSteps.h"
#include "SafeRewrite.h"
#include "WaveHeader.h"

namespace {

// Opens the data file and checks that the sample lies inside it.
TFile OpenSample(const std::string& dataPath, int32_t size, int32_t offset)
{
    TFile data = TFile::OpenExisting(dataPath, TFileAccess::ReadOnly);
    CheckSampleInside(TIndexRecord{offset, size, 0, 0, 0}, data.Size());
    return data;
}

}  // namespace

void ExtractToWave(const std::string& dataPath, const std::string& wavPath, int32_t size, int32_t rate,
                   int32_t offset, const TOperationProgress& progress)
{
    TFile data = OpenSample(dataPath, size, offset);
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(size, rate));

    TReplacement wav(wavPath);
    wav.File().WriteExactly(header.data(), header.size());
    CopyBytes(data, offset, wav.File(), size, [&](int64_t done) {
        if (progress)
            progress(done, size);
    });
    data.Close();
    CommitReplacements({&wav});
}

void WaveToStream(const std::string& dataPath, std::vector<uint8_t>& stream, int32_t size, int32_t rate,
                  int32_t offset)
{
    TFile data = OpenSample(dataPath, size, offset);
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(size, rate));
    const std::size_t start = stream.size();
    stream.resize(start + header.size() + static_cast<std::size_t>(size));
    std::copy(header.begin(), header.end(), stream.begin() + static_cast<std::ptrdiff_t>(start));
    try {
        data.Seek(offset);
        data.ReadExactly(stream.data() + start + header.size(), size);
        data.Close();
    } catch (...) {
        stream.resize(start);
        throw;
    }
}

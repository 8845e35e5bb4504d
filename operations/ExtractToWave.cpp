#include "operations/ExtractToWave.h"

#include "bank/BufferedCopy.h"
#include "bank/FileSteps.h"
#include "bank/WaveHeader.h"
#include "operations/BankLimits.h"
#include "soundfiles/SoundFileEncoder.h"
#include "transactions/OutputFile.h"

void ExtractToWave(TOpenSample& sample, const std::string& wavPath, const TOperationProgress& progress,
                   TOutputFolder* batch, const std::string& kind)
{
    const TIndexRecord& record = sample.Record;
    CheckSampleInside(record, sample.DataSize, 0, sample.Data.Path());
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(record.Size, record.SampleRate));
    TOutputFile wav(wavPath, sample.BankFiles, batch);
    const auto report = [&](int64_t done) {
        if (progress)
            progress(done, record.Size);
    };
    const std::string writtenKind = kind.empty() ? SoundFileKindOf(wavPath) : kind;
    if (writtenKind != "wav") {
        EncodeSoundFile(sample.Data, record.Offset, record.Size, record.SampleRate, writtenKind, wavPath, wav.File(),
                        report);
    } else {
        // The header, the bytes and the pad byte through one buffer: a small sample is one write.
        CopyBytesBuffered(sample.Data, record.Offset, record.Size, wav.File(), header,
                          std::span<const uint8_t>(&kWavePadByte, static_cast<std::size_t>(WavePadBytes(record.Size))),
                          report);
    }
    wav.Commit();
}

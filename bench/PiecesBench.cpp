// The in-process pieces the commands are built from, each on the sizes that
// matter: a million-record index, a large WAV to convert, a million table rows.
// Input files are made once under ${TMPDIR:-/tmp}/soundbank-bench and removed
// at exit.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SynthFiles.h"
#include "bank/FileSteps.h"
#include "bank/WaveHeader.h"
#include "operations/OpenBank.h"
#include "operations/SampleTable.h"
#include "soundfiles/WaveConversion.h"
#include "soundfiles/WaveSource.h"
#include "support/ReadIndex.h"

namespace {

constexpr int64_t kMillion = 1000000;
constexpr int64_t kConvertedWavBytes = int64_t(64) << 20;

// One folder for this run's inputs, made on first use and removed at exit.
class TScratchFolder {
public:
    const std::string& Path()
    {
        if (path_.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/soundbank-bench/pieces-" + std::to_string(::getpid());
            std::filesystem::create_directories(path_);
        }
        return path_;
    }
    ~TScratchFolder()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

private:
    std::string path_;
};

TScratchFolder scratch;

const std::string& MillionRecordIndex()
{
    static const std::string dataPath = [] {
        const std::string path = scratch.Path() + "/million.raw";
        WriteBenchBank(path, kMillion * 64, kMillion);
        return path;
    }();
    static const std::string indexPath = dataPath.substr(0, dataPath.size() - 4) + ".sdt";
    return indexPath;
}

const std::string& Stereo24Wav()
{
    static const std::string path = [] {
        const std::string p = scratch.Path() + "/stereo24.wav";
        WriteBenchWav(p, kConvertedWavBytes, TPcmLayout{2, 24, 44100});
        return p;
    }();
    return path;
}

std::vector<TIndexRecord> MillionRecords()
{
    std::vector<TIndexRecord> records;
    records.reserve(kMillion);
    for (int32_t k = 0; k < kMillion; ++k)
        records.push_back(TIndexRecord{64 * k, 64, 22050, 0, 1});
    return records;
}

void BM_ReadIndexMillionRecords(benchmark::State& state)
{
    const std::string& index = MillionRecordIndex();
    for (auto _ : state) {
        std::vector<TIndexRecord> records = ReadIndex(index);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
    state.SetBytesProcessed(state.iterations() * kMillion * int64_t(kIndexRecordSize));
}
BENCHMARK(BM_ReadIndexMillionRecords)->Unit(benchmark::kMillisecond);

// The index read under the bank's lock, as Load does.
void BM_LoadBankMillionRecords(benchmark::State& state)
{
    const std::string index = MillionRecordIndex();
    const std::string data = index.substr(0, index.size() - 4) + ".raw";
    for (auto _ : state) {
        std::vector<TIndexRecord> records = LoadBankRecords(data);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_LoadBankMillionRecords)->Unit(benchmark::kMillisecond);

void BM_BuildAndEncodeWaveHeader(benchmark::State& state)
{
    int32_t size = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(size);
        const TWaveHeaderBytes bytes = EncodeWaveHeader(BuildWaveHeader(size, 22050));
        benchmark::DoNotOptimize(bytes);
        size += 2;
    }
}
BENCHMARK(BM_BuildAndEncodeWaveHeader);

// A 64 MiB 24-bit stereo WAV through TWaveSource to 16-bit mono: the read,
// the conversion and the writes, with /dev/null taking the output so the
// figure is ours alone.
void BM_ConvertWav24StereoToMono16(benchmark::State& state)
{
    const std::string& wavPath = Stereo24Wav();
    int64_t converted = 0;
    for (auto _ : state) {
        TWaveSource wav = TWaveSource::Open(wavPath);
        TFile out = TFile::OpenExisting("/dev/null", TFileAccess::ReadWrite);
        wav.CopyTo(out);
        converted = wav.Size();
        wav.Close();
        out.Close();
    }
    state.SetBytesProcessed(state.iterations() * kConvertedWavBytes);
    state.counters["output_MiB"] = double(converted) / (1 << 20);
}
BENCHMARK(BM_ConvertWav24StereoToMono16)->Unit(benchmark::kMillisecond);

// The same conversion into a real file in the page cache.
void BM_ConvertWav24StereoToMono16ToFile(benchmark::State& state)
{
    const std::string& wavPath = Stereo24Wav();
    const std::string outPath = scratch.Path() + "/converted.raw";
    for (auto _ : state) {
        TWaveSource wav = TWaveSource::Open(wavPath);
        TFile out = TFile::Create(outPath);
        wav.CopyTo(out);
        wav.Close();
        out.Close();
    }
    state.SetBytesProcessed(state.iterations() * kConvertedWavBytes);
    std::filesystem::remove(outPath);
}
BENCHMARK(BM_ConvertWav24StereoToMono16ToFile)->Unit(benchmark::kMillisecond);

// The conversion alone, on one block in memory.
void BM_ConvertToMono16Block(benchmark::State& state)
{
    const TWaveFormat format{kWaveFormatPcm, 2, 44100, 6, 24};
    const int64_t frames = (int64_t(1) << 20) / 6;
    std::vector<uint8_t> in(static_cast<std::size_t>(frames * 6), 0x5A);
    std::vector<uint8_t> out(static_cast<std::size_t>(frames * 2));
    for (auto _ : state) {
        ConvertToMono16(format, in.data(), frames, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * frames * 6);
}
BENCHMARK(BM_ConvertToMono16Block);

// Load hands its rows over in one vector: into an empty table that is a move.
// Building the rows is paused, so the count of iterations is fixed: left to
// itself the library would run millions of them to time a move.
void BM_AddRowsMillionIntoEmptyTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TIndexRecord> rows = MillionRecords();
        TSampleTable table;
        state.ResumeTiming();
        table.AddRecords(std::move(rows));
        benchmark::DoNotOptimize(table.Count());
        state.PauseTiming();
        table.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_AddRowsMillionIntoEmptyTable)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Behind rows already there the million rows are copied.
void BM_AddRowsMillionAfterOneRow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TIndexRecord> rows = MillionRecords();
        TSampleTable table;
        table.AddRecord(TIndexRecord{0, 2, 22050, 0, 1});
        state.ResumeTiming();
        table.AddRecords(std::move(rows));
        benchmark::DoNotOptimize(table.Count());
        state.PauseTiming();
        table.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_AddRowsMillionAfterOneRow)->Unit(benchmark::kMillisecond)->Iterations(20);

// What Replace reads back from the table and writes into it.
void BM_TableRecordsAndSetRecordsMillion(benchmark::State& state)
{
    TSampleTable table;
    table.AddRecords(MillionRecords());
    for (auto _ : state) {
        std::vector<TIndexRecord> records = table.Records();
        table.SetRecords(records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_TableRecordsAndSetRecordsMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Makes the files the benchmarks run on.
//
//   make_bench_bank bank DATA_PATH DATA_BYTES SAMPLE_COUNT
//       a bank (DATA_PATH and its index) of synthesised audio, samples back to back
//   make_bench_bank wav WAV_PATH AUDIO_BYTES [CHANNELS BITS RATE]
//       a PCM WAV file, 16-bit mono at 22050 Hz unless told otherwise
//
// Byte counts take K, M or G (powers of 1024): 1G, 256M.

#include <cstdio>
#include <exception>
#include <string>

#include "SynthFiles.h"

namespace {

int Usage()
{
    std::fputs("usage: make_bench_bank bank DATA_PATH DATA_BYTES SAMPLE_COUNT\n"
               "       make_bench_bank wav WAV_PATH AUDIO_BYTES [CHANNELS BITS RATE]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::string what = argc > 1 ? argv[1] : "";
        if (what == "bank" && argc == 5) {
            WriteBenchBank(argv[2], ParseByteCount(argv[3]), std::stoll(argv[4]));
            return 0;
        }
        if (what == "wav" && (argc == 4 || argc == 7)) {
            TPcmLayout format;
            if (argc == 7) {
                format.Channels = static_cast<uint16_t>(std::stoi(argv[4]));
                format.BitsPerSample = static_cast<uint16_t>(std::stoi(argv[5]));
                format.SampleRate = static_cast<uint32_t>(std::stoul(argv[6]));
            }
            WriteBenchWav(argv[2], ParseByteCount(argv[3]), format);
            return 0;
        }
        return Usage();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_bench_bank: %s\n", failure.what());
        return 1;
    }
}

#pragma once
// Reads back a recording of the audio server's output and finds the sounds in
// it: where each starts, how long it lasts, and its dominant frequency.

#include <cstdint>
#include <string>
#include <vector>

struct TRecording {
    int32_t Rate = 0;
    uint16_t Channels = 0;
    uint16_t BitsPerSample = 0;
    std::vector<int16_t> Samples;

    double Seconds() const { return Rate > 0 ? double(Samples.size()) / Rate : 0.0; }
};

// A RIFF/WAVE file of 16-bit PCM, its chunks walked as written by parec.
TRecording ReadRecording(const std::string& wavPath);

struct TSound {
    double StartSeconds = 0;
    double Seconds = 0;
    double Frequency = 0;
};

// Runs of samples louder than `threshold`, split where at least `minGapSeconds`
// of quiet lies between them.
std::vector<TSound> FindSounds(const TRecording& recording, int threshold, double minGapSeconds = 0.1);

// The frequency, to 1 Hz, whose DFT bin is strongest, searched up to maxHz.
double DominantFrequency(const int16_t* samples, std::size_t count, int32_t rate, double maxHz);

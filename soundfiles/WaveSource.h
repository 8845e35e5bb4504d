#pragma once
// A WAV file opened as a source of 16-bit mono PCM for the bank.
//
// Open() walks the RIFF chunks to find "fmt " and "data" wherever they stand,
// checks the whole file before anything else happens, and fails with a
// TWaveError naming the problem (not a WAV, no fmt or data chunk, compressed
// audio: TUnsupportedWave for the last two kinds, which another decoder may
// take) and carrying the path, or TIoError 100 when the data chunk claims
// more bytes than the file holds. Canonical 16-bit mono PCM is passed on byte
// for byte; other PCM and float layouts, mono or not, plain or
// WAVE_FORMAT_EXTENSIBLE, little- or big-endian ("RIFX"), are converted to
// 16-bit mono at the same rate as they are copied.

#include <cstdint>
#include <string>

#include "bank/FileSteps.h"
#include "soundfiles/WaveFormat.h"

class TWaveSource {
public:
    static TWaveSource Open(const std::string& path);

    int32_t SampleRate() const { return static_cast<int32_t>(format_.SampleRate); }
    // Bytes of 16-bit mono audio that CopyTo writes.
    int64_t Size() const { return size_; }
    // True when the audio is taken byte for byte.
    bool IsPassThrough() const;

    // Writes Size() bytes of 16-bit mono little-endian PCM at out's position.
    void CopyTo(TFile& out, const TProgressFn& progress = {});
    void Close() { file_.Close(); }

    // Closes the file, checked, until CopyTo opens it again: a command that
    // takes many files holds none of them open meanwhile. CopyTo refuses a
    // file that is then not the same version as the one checked.
    void Park();

private:
    // Opens a parked file again, the version it was checked as.
    void Resume();

    TFile file_;
    std::string path_;
    TFileStamp checked_;
    TWaveFormat format_;
    int64_t dataOffset_ = 0;   // where the data chunk's bytes start in the file
    int64_t dataBytes_ = 0;    // the data chunk's length
    int64_t size_ = 0;
};

#pragma once
// Which files of a folder `replace-all` uses: "Sound N.wav" for each sample N
// of the bank. Every other .wav file is reported as skipped, with the reason,
// so that a misnamed file ("Sound 01.wav", "sound 1.wav") is not silently left out.

#include <map>
#include <string>
#include <vector>

struct TSkippedWave {
    std::string Path;
    std::string Reason;  // "the bank has no sample 3"
};

struct TReplaceAllFiles {
    std::map<int, std::string> Replacements;  // 0-based row -> folder/Sound N.wav
    std::vector<TSkippedWave> Skipped;        // in name order
};

// The regular files (or links to them) directly in `folder` whose names end in
// ".wav" in any case, for a bank of `sampleCount` samples. A folder that cannot
// be read is a TIoError.
TReplaceAllFiles FindReplaceAllFiles(const std::string& folder, int sampleCount);

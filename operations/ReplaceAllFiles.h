#pragma once
// Which files of a folder `replace-all` uses: "Sound N.wav" for each sample N
// of the bank. Every other .wav file is reported as skipped, with the reason,
// so that a misnamed file ("Sound 01.wav", "sound 1.wav") is not silently left out.

#include <map>
#include <string>
#include <vector>

// Why a .wav file was left out; each front end words it.
enum class TSkipReason {
    NoSuchSample,  // "Sound N.wav" for an N the bank does not have: "the bank has no sample 9"
    NearMiss,  // a name read as sample N's: "the name for sample 1 is "Sound 1.wav""
    NotASampleName,  // "not named "Sound N.wav" for a sample N of the bank"
};

struct TSkippedWave {
    std::string Path;
    TSkipReason Reason = TSkipReason::NotASampleName;
    int Sample = 0;  // the N its name gives, for the first two
};

struct TReplaceAllFiles {
    std::map<int, std::string> Replacements;  // 0-based row -> folder/Sound N.wav
    std::vector<TSkippedWave> Skipped;        // in name order
};

// The regular files (or links to them) directly in `folder` whose names end in
// ".wav" in any case, for a bank of `sampleCount` samples. A folder that cannot
// be read is a TIoError.
TReplaceAllFiles FindReplaceAllFiles(const std::string& folder, int sampleCount);

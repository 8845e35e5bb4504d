#pragma once
// A small bank of sounds made up on the spot, to try the editor with: two
// tones, a rising sweep and a drum hit, 22050 Hz 16-bit mono.

#include <string>
#include <vector>

struct TDemoBank {
    std::string DataPath;                // DIR/demo.raw (its index is DIR/demo.sdt)
    std::vector<std::string> WavePaths;  // the WAV files it was built from, in bank order
};

// Writes the WAV files and builds the bank from them in `dir`, which must exist.
TDemoBank MakeDemoBank(const std::string& dir);

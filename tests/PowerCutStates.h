#pragma once
// The states a folder may be found in after a power cut part-way through a
// recorded run (FsRecording.h), under the persistence model set out at the
// top of PowerCutTest.cpp: the folder's names after any subset of its name
// changes since its last flush (every prefix, the order a journaling
// filesystem keeps, always among them), and each named file's bytes after
// any subset of its page writes and truncations since its own last flush.
//
// Where the states multiply, they are sampled: bounded, and drawn from a
// fixed starting value, so that a run is repeated exactly.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FsRecording.h"

// One state of the folder after a cut.
struct TFolderState {
    std::map<std::string, uint64_t> Names;
    std::map<uint64_t, TBytes> Contents;  // of every named file

    // The same for two states that look the same on the disk.
    std::string Key() const;
    // Names, sizes and which are links of one file, for messages.
    std::string Describe() const;
};

struct TCutLimits {
    std::size_t MostNameChoices = 32;     // per cut: which name changes are kept
    std::size_t MostStatesPerNames = 8;   // per cut, per choice of name changes
    std::size_t MostBetweenCuts = 8;      // cut points sampled between the flushes
    uint64_t RandomStart = 1;  // where the sampling's random numbers start
};

// Where the power is cut, as how many operations were done: just before and
// just after every flush, at the end, and a sample of points between. A cut
// between two flushes adds no state that the cut just before the later flush
// lacks (it only loses more), so the points between are there for sampled
// cuts, where fewer unflushed operations make every combination countable.
std::vector<std::size_t> CutPoints(const TFsRecording& recording, const TCutLimits& limits);

// The first cut point from which the recorded operations [begin, end), one
// command's, had done all they do before the command reported success: just
// after their last flush, or `end` when they made none. What is unflushed
// then may still be lost, so from there on, a state after a cut shows what
// the command's report promised or the promise was not kept.
std::size_t DoneFrom(const TFsRecording& recording, std::size_t begin, std::size_t end);

// The states after the power was cut once `cut` operations were done.
std::vector<TFolderState> StatesAfterCut(const TFsRecording& recording, std::size_t cut, const TCutLimits& limits);

// Writes the state's files into the empty `folder`, files with two names as
// hard links.
void Materialise(const TFolderState& state, const std::string& folder);

// The page size the model tears writes at.
inline constexpr int64_t kPageBytes = 4096;

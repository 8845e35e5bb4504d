#pragma once
// `add` with several WAV files stops at the first that fails and keeps those
// before it: the user has to be told which they were, or a second run would
// add them twice.

#include <cstddef>
#include <string>
#include <vector>

// "a.wav and b.wav were added before c.wav failed." for the first `added` of
// `wavPaths`, the next one being the one that failed; empty when none was added.
std::string AddedFilesNote(const std::vector<std::string>& wavPaths, std::size_t added);

#pragma once
// The soundbank commands that read a bank, and replace-all, which takes its
// files from a folder, each a thin layer over the bank operations that the
// window runs too, run from its row in CommandTable.cpp (every other change
// is run by ChangeCommand.h). A command returns its exit status; a failed
// operation propagates its exception (TBankError, std::bad_alloc) and a
// request that makes no sense throws TUsageError, for main() to report.
// Sample numbers arrive as the text the user typed and count from 1.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "operations/SoundOutput.h"

// The table as tab-separated text under a header line, or as JSON.
int ListCommand(std::ostream& out, const std::string& bank, bool json);
// `kind`: the kind of file to write ("flac", ...); empty: as OUT's name asks.
int ExtractCommand(const std::string& bank, const std::string& sampleNumber, const std::string& wavPath,
                   const std::string& kind = {});
// Every sample to folder/Sound N.wav; the folder is made when missing.
int ExtractAllCommand(const std::string& bank, const std::string& folder);
// Every folder/Sound N.wav that exists replaces sample N, all in one rewrite;
// the files used are listed on `out`, other .wav files there reported on
// `notes` as skipped. Nothing to replace is a failure, said on `failures`: a
// mistyped folder must show, even with the notes silenced.
int ReplaceAllCommand(std::ostream& out, std::ostream& notes, std::ostream& failures, const std::string& bank,
                      const std::string& folder, int32_t rate = 0);
// Plays through `sound`; Ctrl+C stops it (exit status 130).
int PlayCommand(const std::string& bank, const std::string& sampleNumber, ISoundOutput& sound);
// Prints the bank's problems, or that it has none; as JSON, an array of them.
int CheckCommand(std::ostream& out, const std::string& bank, bool json = false);

#pragma once
// The soundbank commands, each a thin layer over the bank operations that the
// window runs too, run from its row in CommandTable.cpp. A command returns its
// exit status; a failed operation propagates its exception (TBankError,
// std::bad_alloc) and a request that makes no sense throws TUsageError, for
// main() to report. Sample numbers arrive as the text the user typed and
// count from 1.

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
// Each WAV in turn at the end; one that fails stops the rest, those before it
// stay added and are named after the failure.
// Sound files of any kind; `rate` converts them to that rate unless it is 0.
// A sound file "-" is standard input, here and for new, replace and insert.
int AddCommand(const std::string& bank, const std::vector<std::string>& wavPaths, int32_t rate = 0);
int NewCommand(const std::string& bank, const std::string& wavPath, int32_t rate = 0);
int ReplaceCommand(const std::string& bank, const std::string& sampleNumber, const std::string& wavPath,
                   int32_t rate = 0);
// Every folder/Sound N.wav that exists replaces sample N, all in one rewrite;
// the files used are listed on `out`, other .wav files there reported on
// `notes` as skipped. Nothing to replace is a failure, said on `failures`: a
// mistyped folder must show, even with the notes silenced.
int ReplaceAllCommand(std::ostream& out, std::ostream& notes, std::ostream& failures, const std::string& bank,
                      const std::string& folder, int32_t rate = 0);
// The sound files as new samples before sample N, in one rewrite; N one past
// the last appends.
int InsertCommand(const std::string& bank, const std::string& sampleNumber, const std::vector<std::string>& wavPaths,
                  int32_t rate = 0);
// Every sample named, in one change.
int DeleteCommand(const std::string& bank, const std::vector<std::string>& sampleNumbers);
// A move onto itself says on `err` that there is nothing to do, and succeeds.
int MoveCommand(std::ostream& err, const std::string& bank, const std::string& from, const std::string& to);
// `optionWords`: the values typed for --rate, --loop-start and --loop-end, by
// option name; at least one is needed, each inside its range.
int SetCommand(const std::string& bank, const std::string& sampleNumber,
               const std::map<std::string, std::string, std::less<>>& optionWords);
// Plays through `sound`; Ctrl+C stops it (exit status 130).
int PlayCommand(const std::string& bank, const std::string& sampleNumber, ISoundOutput& sound);
// Prints the bank's problems, or that it has none; as JSON, an array of them.
int CheckCommand(std::ostream& out, const std::string& bank, bool json = false);

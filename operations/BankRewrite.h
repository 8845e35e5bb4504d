#pragma once
// The one way a bank is written anew. Every rewrite (Replace with audio of
// another length, delete, insert and move, set in a bank not laid out back
// to back) gives the new bank as steps in its new order: runs of old samples
// next to each other in the old index, and sounds. The samples are laid out
// back to back, each keeping its bytes and record but for its offset, and
// the data file is copied in pieces: old bytes that follow each other are
// one piece, copied with one call however many samples it holds. The old
// index is read and the new one written a block at a time, never held whole,
// so memory does not grow with the bank. Both files are replaced together
// (SafeRewrite.h) or not at all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/IndexScan.h"
#include "operations/Progress.h"
#include "operations/SampleSettings.h"
#include "soundfiles/SoundSource.h"
#include "transactions/BankTransaction.h"

// One step of the new bank.
struct TRewriteStep {
    // A run: its first old row. A sound: the old row it replaces (whose loop
    // values it keeps), or -1 for a new sample (loop 0 and 1, as Add gives).
    int64_t FirstRow = -1;
    int64_t Rows = 0;  // old rows in the run; 0 for a sound
    TSoundSource* Sound = nullptr;
    TSampleSettings Settings;  // set on every record of the run

    static TRewriteStep Run(int64_t first, int64_t rows, TSampleSettings settings = {})
    {
        return {first, rows, nullptr, settings};
    }
    static TRewriteStep Replacing(int64_t row, TSoundSource& sound) { return {row, 0, &sound, {}}; }
    static TRewriteStep Added(TSoundSource& sound) { return {-1, 0, &sound, {}}; }
};

// Appends the run of old rows [first, end) to `steps`, unless it is empty.
void AddRun(std::vector<TRewriteStep>& steps, int64_t first, int64_t end);

// One stretch of the new data file, copied with one call: old bytes from
// Start, or the whole audio of the sound of step SoundStep.
struct TRewritePiece {
    static constexpr std::size_t kOldBytes = std::numeric_limits<std::size_t>::max();
    std::size_t SoundStep = kOldBytes;
    int64_t Start = 0;
    int64_t Length = 0;

    friend bool operator==(const TRewritePiece&, const TRewritePiece&) = default;
};

// Reads `records.size()` old records from row `first` on.
using TRowReader = std::function<void(int64_t first, std::span<TIndexRecord> records)>;
using TRecordSink = std::function<void(std::span<const TIndexRecord> records)>;
using TPieceSink = std::function<void(const TRewritePiece& piece)>;

// Lays `steps` out: hands the new records, in order, a block at a time to
// `addRecords` and each piece, once complete, to `addPiece` (either may be
// empty). Every old sample kept must lie inside the old data file of
// `oldDataSize` bytes (CheckSampleInside, naming `dataPath`), and the new
// one inside its limit. Returns the new data file's length.
int64_t LayOutSteps(const std::vector<TRewriteStep>& steps, int64_t oldDataSize, const std::string& dataPath,
                    const TRowReader& read, const TRecordSink& addRecords, const TPieceSink& addPiece);

// The new data file's length for a bank whose `count` samples lie back to
// back over its `oldDataSize` bytes: each run's from the offsets at its ends.
int64_t BackToBackLength(const std::vector<TRewriteStep>& steps, int64_t count, int64_t oldDataSize,
                         const TRowReader& read);

// Replaces both bank files, inside `change`, with the bank `steps` lay out;
// `data` and `index` are its open files, `layout` the index's scan. All is
// checked before the first byte is written. Returns the new records with
// `keepRecords` (for a window's table), none without.
std::vector<TIndexRecord> RewriteBank(const TBankChange& change, TFile& data, TFile& index, const TIndexLayout& layout,
                                      const std::vector<TRewriteStep>& steps, const TOperationProgress& progress = {},
                                      bool keepRecords = false);

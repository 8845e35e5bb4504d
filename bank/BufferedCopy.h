#pragma once
// A copy of a stretch of one file into another through one buffer, with the
// bytes to go in front of it and behind it (a WAV header, a pad byte) put in
// the same buffer, for a file written for the user, such as an extracted WAV.
//
// Into a file whose bytes are shifted from the source's (a 44-byte header in
// front), plain 1 MiB reads and writes took about half the time of
// copy_file_range or sendfile here (bench/copy_variants.sh: a 256 MiB sample
// in 81 ms against 148 ms, written behind both ways). A small sample is one
// write, header and pad byte included.

#include <cstdint>
#include <span>

#include "bank/FileSteps.h"

// Writes `before`, then `count` bytes of `from` from `fromOffset`, then
// `after`, at `to`'s position, which then moves past them, through the file
// steps (a write-behind file is started on its way block by block; a stream
// is written in order). Memory stays at most 1 MiB whatever the count. A
// source that ends early is 100. `progress` is told the bytes of `from`
// copied so far.
void CopyBytesBuffered(TFile& from, int64_t fromOffset, int64_t count, TFile& to, std::span<const uint8_t> before = {},
                       std::span<const uint8_t> after = {}, const TProgressFn& progress = {});

#pragma once
// One sample's record in the index file: five signed 32-bit little-endian
// fields, 20 bytes, no padding. Encoded field by field so that the layout does
// not depend on the host.

#include <cstddef>
#include <cstdint>

struct TIndexRecord {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t SampleRate = 0;
    int32_t LoopStart = 0;
    int32_t LoopEnd = 0;

    friend bool operator==(const TIndexRecord&, const TIndexRecord&) = default;
};

inline constexpr std::size_t kIndexRecordSize = 20;

void EncodeIndexRecord(const TIndexRecord& record, uint8_t* out);
TIndexRecord DecodeIndexRecord(const uint8_t* in);
// `count` records from `in`, back to back, into `out`; `in` may be where
// `out` lies (records read straight into their place).
void DecodeIndexRecords(const uint8_t* in, std::size_t count, TIndexRecord* out);
// `count` records into `out`, back to back; `out` may be where `in` lies.
void EncodeIndexRecords(const TIndexRecord* in, std::size_t count, uint8_t* out);

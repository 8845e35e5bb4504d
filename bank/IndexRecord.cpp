#include "bank/IndexRecord.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "bank/LittleEndian.h"

void EncodeIndexRecord(const TIndexRecord& record, uint8_t* out)
{
    PutLE32(out + 0, static_cast<uint32_t>(record.Offset));
    PutLE32(out + 4, static_cast<uint32_t>(record.Size));
    PutLE32(out + 8, static_cast<uint32_t>(record.SampleRate));
    PutLE32(out + 12, static_cast<uint32_t>(record.LoopStart));
    PutLE32(out + 16, static_cast<uint32_t>(record.LoopEnd));
}

namespace {

inline TIndexRecord Decode(const uint8_t* in)
{
    return TIndexRecord{
        static_cast<int32_t>(GetLE32(in + 0)),  static_cast<int32_t>(GetLE32(in + 4)),
        static_cast<int32_t>(GetLE32(in + 8)),  static_cast<int32_t>(GetLE32(in + 12)),
        static_cast<int32_t>(GetLE32(in + 16)),
    };
}

}  // namespace

TIndexRecord DecodeIndexRecord(const uint8_t* in)
{
    return Decode(in);
}

void DecodeIndexRecords(const uint8_t* in, std::size_t count, TIndexRecord* out)
{
    // On a little-endian machine the file's bytes are the records' own: five
    // 32-bit fields in order, with no padding.
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(sizeof(TIndexRecord) == kIndexRecordSize && std::is_standard_layout_v<TIndexRecord>);
        if (static_cast<const void*>(in) != static_cast<const void*>(out))
            std::memcpy(out, in, count * kIndexRecordSize);
    } else {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = Decode(in + k * kIndexRecordSize);
    }
}

void EncodeIndexRecords(const TIndexRecord* in, std::size_t count, uint8_t* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (static_cast<const void*>(in) != static_cast<const void*>(out))
            std::memcpy(out, in, count * kIndexRecordSize);
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            const TIndexRecord record = in[k];  // read whole before its bytes are written over
            EncodeIndexRecord(record, out + k * kIndexRecordSize);
        }
    }
}

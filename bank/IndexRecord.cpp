#include "bank/IndexRecord.h"

#include "bank/LittleEndian.h"

void EncodeIndexRecord(const TIndexRecord& record, uint8_t* out)
{
    PutLE32(out + 0, static_cast<uint32_t>(record.Offset));
    PutLE32(out + 4, static_cast<uint32_t>(record.Size));
    PutLE32(out + 8, static_cast<uint32_t>(record.SampleRate));
    PutLE32(out + 12, static_cast<uint32_t>(record.LoopStart));
    PutLE32(out + 16, static_cast<uint32_t>(record.LoopEnd));
}

TIndexRecord DecodeIndexRecord(const uint8_t* in)
{
    return TIndexRecord{
        static_cast<int32_t>(GetLE32(in + 0)),  static_cast<int32_t>(GetLE32(in + 4)),
        static_cast<int32_t>(GetLE32(in + 8)),  static_cast<int32_t>(GetLE32(in + 12)),
        static_cast<int32_t>(GetLE32(in + 16)),
    };
}

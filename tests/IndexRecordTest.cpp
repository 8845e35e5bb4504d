/*
 * Checks that an encoded index record has the exact bytes expected and that decoding them gives an
 * equal record back.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "bank/IndexRecord.h"

TEST(IndexRecord, IsTwentyLittleEndianBytesInFieldOrder)
{
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
    const TIndexRecord record{0x01020304, 0x0A0B0C0D, 22050, -1, -2147483647 - 1};
    uint8_t bytes[kIndexRecordSize];
    EncodeIndexRecord(record, bytes);
    // 22050 is 0x5622, so 0x22 comes first, and the smallest int, 0x80000000, ends in 0x80.
    const TBytes expected = {0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x22, 0x56, 0x00, 0x00,
                             0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(TBytes(bytes, bytes + kIndexRecordSize), expected);
    EXPECT_EQ(DecodeIndexRecord(bytes), record);
}

TEST(IndexRecord, RoundTripsExtremeValues)
{
    const TIndexRecord cases[] = {
        {0, 0, 0, 0, 1},
        {2147483647, 2147483647, 2147483647, 2147483647, 2147483647},
        {-1, -1, -1, -1, -1},
        {-2147483647 - 1, 5, 44100, -100, -1},
    };
    for (const TIndexRecord& record : cases) {
        uint8_t bytes[kIndexRecordSize];
        EncodeIndexRecord(record, bytes);
        EXPECT_EQ(DecodeIndexRecord(bytes), record);
    }
}

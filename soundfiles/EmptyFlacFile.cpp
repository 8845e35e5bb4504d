#include "soundfiles/EmptyFlacFile.h"

#include <cstring>

std::array<uint8_t, kEmptyFlacFileSize> EmptyFlacFile(int32_t rate)
{
    constexpr uint16_t kBlockSize = 4096;  // libFLAC's default; no block is written
    constexpr uint64_t kBitsLessOne = 15;
    // The MD5 of no bytes at all, as libFLAC leaves it for an empty stream.
    constexpr uint8_t kMd5OfNothing[16] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                           0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    std::array<uint8_t, kEmptyFlacFileSize> file{};
    std::memcpy(&file[0], "fLaC", 4);
    file[4] = 0x80;  // the last metadata block, of type STREAMINFO
    file[7] = 34;    // its length
    file[8] = file[10] = kBlockSize >> 8;
    file[9] = file[11] = kBlockSize & 0xFF;
    // Frame sizes (bytes 12 to 17) stay 0, unknown. Then rate (20 bits),
    // channels less one (3 bits, 0), bits less one (5) and frames (36, 0).
    const uint64_t packed = (static_cast<uint64_t>(rate) << 44) | (kBitsLessOne << 36);
    for (int k = 0; k < 8; ++k)
        file[static_cast<std::size_t>(18 + k)] = static_cast<uint8_t>(packed >> (56 - 8 * k));
    std::memcpy(&file[26], kMd5OfNothing, sizeof kMd5OfNothing);
    return file;
}

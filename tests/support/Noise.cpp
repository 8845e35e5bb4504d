/*
 * A small xorshift generator: the constructor scrambles the start value into a nonzero state, and
 * Fill copies successive words from Next into the buffer.
 */
#include "support/Noise.h"

#include <cstring>

TNoise::TNoise(uint64_t start)
    : state_(start * 0x9E3779B97F4A7C15ull + 1)
{
    if (state_ == 0)  // the one state xorshift never leaves
        state_ = 1;
}

uint64_t TNoise::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
}

void TNoise::Fill(uint8_t* out, std::size_t count)
{
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const uint64_t v = Next();
        std::memcpy(out + k, &v, 8);
    }
    // A short tail still uses up a whole word: 13 bytes take two.
    if (k < count) {
        const uint64_t v = Next();
        std::memcpy(out + k, &v, count - k);
    }
}

#pragma once
// Bytes for test and bench files: distinct, incompressible (no copier or
// filesystem can skip them as holes) and quick to make, since a file of
// noise should cost about what writing it does. xorshift64.

#include <cstddef>
#include <cstdint>

class TNoise {
public:
    // Different start values give different streams.
    explicit TNoise(uint64_t start = 0);
    uint64_t Next();
    void Fill(uint8_t* out, std::size_t count);

private:
    uint64_t state_;
};

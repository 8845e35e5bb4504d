#pragma once
// 64-bit FNV-1a: a fast hash for telling files and names apart (journals,
// fingerprints, shortened hidden names), never for security.

#include <cstddef>
#include <cstdint>

inline uint64_t Fnv1a(const void* bytes, std::size_t count, uint64_t hash = 14695981039346656037ull)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (std::size_t k = 0; k < count; ++k) {
        hash ^= p[k];
        hash *= 1099511628211ull;
    }
    return hash;
}

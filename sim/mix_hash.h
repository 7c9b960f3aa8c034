#pragma once

#include <cstdint>

namespace kavrel::sim {

// SplitMix64: a well-spread 64-bit value for any input, the simulator's source of repeatable
// randomness (noise, grain) keyed by seed, measurement and pixel.
inline std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A uniform value in [0, 1) from a hash.
inline double unitInterval(std::uint64_t hash) {
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

}  // namespace kavrel::sim

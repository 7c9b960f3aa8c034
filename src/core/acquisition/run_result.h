#pragma once

#include <cstdint>

namespace kavrel {

inline constexpr std::uint16_t kNoMatchedVector = 255;

// The sensor's latest evaluation result, the 90 data bytes of the order 0x08 reply.
struct RunResult {
    std::uint16_t reserved0 = 0;
    std::uint16_t matchedVector = 0;  // zero-based teach row, 255 when none matched
    std::uint16_t freq = 0;           // tenths of a spectrum line
    std::uint16_t ampl = 0;
    std::uint16_t area = 0;  // 1023*A/(A+B)
    std::uint16_t reserved10 = 0;
    std::uint16_t group = 0;
    std::uint16_t vlen = 0;
    std::uint16_t dmmv = 0;
    std::int16_t signedResult = 0;
    std::uint16_t stateBits = 0;
    std::uint16_t ledPower = 0;
    std::uint16_t exposure = 0;  // microseconds
    std::int16_t correlations[5] = {};
    std::uint16_t reserved36[3] = {};
    std::int16_t firMarkers[8] = {};  // spectrum lines
    std::uint16_t reserved58[16] = {};
};
static_assert(sizeof(RunResult) == 90);

}  // namespace kavrel

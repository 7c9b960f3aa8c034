#pragma once

#include <cmath>
#include <cstdint>

namespace kavrel::units {

// Where record fields meet the screen. Screen-to-field conversions truncate toward zero and keep
// the low 16 bits, as the sensor's fields are 16-bit words.

inline std::uint16_t low16(long long value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

// Truncates toward zero after scaling, but lets a typed decimal such as 0.29 ms survive the binary
// representation of its product (28.999999... must become 29, not 28).
inline std::uint16_t scaledField(double screenValue, double scale) {
    const double product = screenValue * scale;
    const double nudge = product >= 0 ? 1e-7 : -1e-7;
    return low16(static_cast<long long>(product + nudge));
}

// Parameter set exposure time: microseconds in the record, milliseconds on screen.
inline double exposureMsFromField(std::uint16_t microseconds) {
    return microseconds / 1000.0;
}
inline std::uint16_t exposureFieldFromMs(double ms) {
    return scaledField(ms, 1000.0);
}
// A typed exposure time comes to the field value nearest to it: whole microseconds, held to the
// 0..65535 the field can carry (a typed 70 ms is the longest exposure, not a wrapped short one).
inline std::uint16_t exposureFieldNearestMs(double ms) {
    if (!(ms > 0.0)) return 0;
    if (ms >= 65.535) return 65535;
    return static_cast<std::uint16_t>(std::lround(ms * 1000.0));
}

// Teach vector exposure time and tolerance: hundredths of a millisecond in the record.
inline double teachExposureMsFromField(std::uint16_t hundredths) {
    return hundredths / 100.0;
}
inline std::uint16_t teachExposureFieldFromMs(double ms) {
    return scaledField(ms, 100.0);
}

// Frequencies and spectrum window fields count tenths of a spectrum line.
inline double spectrumLineFromTenths(std::uint16_t tenths) {
    return tenths / 10.0;
}
inline int spectrumLineFromTenthsInt(std::uint16_t tenths) {
    return tenths / 10;
}

}  // namespace kavrel::units

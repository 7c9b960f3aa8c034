/*
 * Computes amplitude spectra with an in-place radix-2 FFT of 256 points. The samples are stored in
 * bit-reversed order, eight rounds of butterflies combine them, and the results are scaled to
 * amplitudes. Rounding to 16 bits is a separate step, so callers can use the full precision.
 */
#include "sim/scene_spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace kavrel::sim {
namespace {

using Complex = std::complex<double>;
constexpr int kLog2Points = 8;
static_assert(1 << kLog2Points == kProfilePoints);

struct Twiddles {
    std::array<Complex, kProfilePoints / 2> w{};
    Twiddles() {
        for (int k = 0; k < kProfilePoints / 2; ++k)
            w[k] = std::polar(1.0, -2.0 * std::numbers::pi * k / kProfilePoints);
    }
};

unsigned reverseBits(unsigned value) {
    // Sample 1 goes to place 128 and sample 6 to 96.
    unsigned r = 0;
    for (int b = 0; b < kLog2Points; ++b) r |= ((value >> b) & 1u) << (kLog2Points - 1 - b);
    return r;
}

}  // namespace

Magnitudes amplitudeMagnitudes(const Profile& profile) {
    static const Twiddles twiddles;
    std::array<Complex, kProfilePoints> x{};
    for (unsigned i = 0; i < kProfilePoints; ++i) x[reverseBits(i)] = profile[i];

    for (int size = 2; size <= kProfilePoints; size *= 2) {
        const int half = size / 2;
        // One table serves all sizes: at size 8 the step is 32, giving entries 0, 32, 64 and 96.
        const int step = kProfilePoints / size;
        for (int start = 0; start < kProfilePoints; start += size) {
            for (int k = 0; k < half; ++k) {
                const Complex t = twiddles.w[k * step] * x[start + k + half];
                // Must come before the next line, which overwrites x[start + k].
                x[start + k + half] = x[start + k] - t;
                x[start + k] += t;
            }
        }
    }

    Magnitudes m{};
    for (int k = 0; k < kProfilePoints; ++k) {
        // A real wave's amplitude is split between bins k and 256 - k, hence the factor 2; the
        // mean has no such partner.
        const double scale = k == 0 ? 1.0 / kProfilePoints : 2.0 / kProfilePoints;
        m[k] = std::abs(x[k]) * scale;
    }
    return m;
}

Spectrum roundedSpectrum(const Magnitudes& magnitudes) {
    Spectrum s{};
    for (int k = 0; k < kProfilePoints; ++k)
        s[k] = static_cast<std::int16_t>(std::min(std::lround(magnitudes[k]), 32767L));
    return s;
}

Spectrum amplitudeSpectrum(const Profile& profile) {
    return roundedSpectrum(amplitudeMagnitudes(profile));
}

}  // namespace kavrel::sim
